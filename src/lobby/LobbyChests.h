#pragma once

#include "economy/chests/ChestRecords.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}

namespace qb {

class CountdownText;
class PanelAnimation;

enum class ChestState { Empty = 0, Locked = 1, UnlockInProgress = 2, ReadyToOpen = 3 };

// One of the four chest slots of the lobby: empty, locked (its unlock time in hours),
// unlocking (a countdown) or ready (glowing, with its open button). The redraw waits for
// the next frame, so several changes in one frame cost one redraw.
class LobbyChestItem final : public engine::Component {
public:
    static inline engine::Event<const UserChestPtr&> OnChestSelected;
    // A chest that dropped while the lobby was away falls in from above with a bounce.
    static constexpr float ArrivalHeight = 200;
    static constexpr float ArrivalDelay = 0.1f;
    static constexpr float ArrivalSeconds = 2;

    ChestState CurrentState() const { return _currentState; }
    const UserChestPtr& Chest() const { return _userChestData; }
    void SetUserChestData(UserChestPtr chest);

    engine::Handle<engine::GameObject> chest;
    engine::Handle<engine::Image> chestImage;
    engine::Handle<engine::GameObject> chestReadyGlow;
    engine::Handle<engine::GameObject> buttonOpen;
    engine::Handle<engine::Text> textLocked;
    engine::Handle<engine::GameObject> countdownContainer;
    engine::Handle<CountdownText> textCountdown;
    engine::Handle<engine::Text> textEmpty;
    engine::Handle<engine::Button> buttonClick;

protected:
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }
    void Update() override;

private:
    void UpdateChestState();
    void PlayArrival();

    ChestState _currentState { ChestState::Empty };
    // Where the picture rests, taken from the layout the first time it is needed.
    std::optional<engine::Vector2> _restingPosition;
    UserChestPtr _userChestData;
    bool _stateChanged { true };
    engine::Subscription _click;
};

// The unlock panel: start the timed unlock, or pay gems to open the chest being unlocked now.
class LobbyChestUnlocker final : public engine::Component {
public:
    void Show(UserChestPtr chest);
    void RefreshState();
    const UserChestPtr& Chest() const { return _userChestData; }

    engine::Handle<engine::Button> _modalButton;
    engine::Handle<engine::Button> _buttonStartUnlock;
    engine::Handle<engine::Button> _buttonUnlockNow;
    engine::Handle<engine::GameObject> _chipsGroup;
    engine::Handle<engine::GameObject> _gemsGroup;
    engine::Handle<engine::Text> _textChipsRange;
    engine::Handle<engine::Text> _textGemsRange;
    engine::Handle<engine::Text> _textChestName;
    engine::Handle<engine::Text> _textAnotherUnlockInProgress;
    engine::Handle<engine::Text> _textUnlockNowGemCost;
    engine::Handle<CountdownText> _countdownTextInButton;
    engine::Handle<CountdownText> _countdownTextCurrent;
    engine::Handle<engine::GameObject> _unlocksInGroup;
    engine::Handle<engine::Image> chestImage;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void StartUnlock();
    void UnlockNow();

    PanelAnimation* _panelAnimation { nullptr };
    UserChestPtr _userChestData;
    engine::SubscriptionSet _listeners;
};

// The row of chest slots; it refreshes them whenever the lobby is shown again and opens a
// ready chest, or the unlock panel for another, when its slot is tapped.
class LobbyChestHolder final : public IStartable {
public:
    static constexpr size_t SlotCount = 4;

    void UpdateChests();
    std::vector<engine::Handle<LobbyChestItem>> chestItems;
    engine::Handle<LobbyChestUnlocker> unlocker;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { UpdateChests(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    void OnUserChestUpdated(const UserChestPtr& chest);
    void OnChestSelected(const UserChestPtr& chest);

    engine::SubscriptionSet _listeners;
};

// The icon of a chest kind that can drop at a game template; a tap tells the card where
// the icon sits, so that it can show what the chest holds above it.
class LockedChest final : public IStartable {
public:
    static constexpr float IconWidth = 40;
    static constexpr float IconHeight = 30;

    engine::Event<const ChestPtr&, float /*localX*/> OnChestSelected;

    void UpdateData(ChestPtr chest);
    const ChestPtr& Chest() const { return _chestData; }

    static LockedChest* Create(engine::GameObject* parent);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    engine::Image* _image { nullptr };
    engine::Button* _button { nullptr };
    ChestPtr _chestData;
    engine::Subscription _click;
};

// The bubble over a game-template card that tells a chest kind's name, unlock time and
// chip range: it fades in, holds and fades out again; a tap closes it.
class ChestContentDisplayer final : public IStartable {
public:
    static constexpr float FadeInSeconds = 0.5f;
    static constexpr float HoldSeconds = 2;
    static constexpr float FadeOutSeconds = 0.25f;
    static constexpr float TapHideSeconds = 0.25f;

    void Show(const ChestPtr& chest, float localX);
    void Hide(float seconds);
    bool IsShowing() const { return _isShowing; }

    engine::Handle<engine::Text> textChips;
    engine::Handle<engine::Text> textChestName;
    engine::Handle<engine::Text> textUnlockDuration;

    static ChestContentDisplayer* Create(engine::GameObject* parent, engine::Vector2 position);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    static engine::Task<> Appear(engine::Handle<ChestContentDisplayer> self, int showing);
    static engine::Task<> FadeAway(engine::Handle<ChestContentDisplayer> self, int hiding, float seconds);
    void StopFades();

    engine::CanvasGroup* _group { nullptr };
    engine::Button* _button { nullptr };
    bool _isShowing { false };
    int _shownTimes { 0 };
    engine::Subscription _click;
};

// The unlock panel under the lobby's root, inactive until a slot is tapped.
LobbyChestUnlocker* BuildChestUnlocker(engine::GameObject* root);

}

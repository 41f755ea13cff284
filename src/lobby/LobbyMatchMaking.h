/*
 * Declares the matchmaking overlay and the avatar used for each of its two player slots. The
 * overlay owns the state, the countdown, bot and tip timers and the event subscriptions, and
 * drives the avatars through SetWaiting, SetPlayer, SetReady and Reset. Show comes first, as it
 * stores the template and sets the state to Waiting; MatchReady then starts the countdown, which
 * happens only from that state. An avatar holds the id of the player it shows, and the overlay
 * compares it with the id in each ready event.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Tween.h"
#include "lobby/LobbyRecords.h"
#include "table/model/Player.h"
#include "table/model/TableData.h"
#include "ui/IStartable.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

enum class MatchMakingState { Waiting = 0, InCountdown = 1 };

// One player slot of the matchmaking overlay: a searching strip with dots, or a player.
class LobbyMatchMakingAvatar final : public engine::Component {
public:
    static constexpr float DotsInterval = 0.5f;
    // Half of the final scale: SetReady doubles it, so the icon ends at 1.
    static constexpr float ReadyGrownScale = 0.5f;

    void SetPlayer(const std::string& name, int32_t playerId, const std::optional<std::string>& fbUid, int32_t avatarId,
        int64_t chips);
    void SetPlayer(const Player& player) { SetPlayer(player.Name, player.Id, player.FbUid, player.AvatarId, player.Chips); }
    void SetWaiting();
    void SetReady(bool ready);
    void Reset();
    void MarkInterrupted() { _isInterrupted = true; }

    int32_t PlId() const { return _plId; }
    bool IsWaiting() const { return _isWaiting; }
    void SetIsWaiting(bool waiting);
    // _dots cycles through 0 to 2 while waiting, which gives one to three dots.
    std::string DotsText() const { return std::string(size_t(_dots) + 1, '.'); }

    engine::Handle<engine::Image> profileImage;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textInitial;
    engine::Handle<engine::RectTransform> strip1;
    engine::Handle<engine::RectTransform> strip2;
    engine::Handle<engine::RectTransform> iconReady;
    engine::Handle<engine::Text> textChips;
    float stepDuration { 1 };
    // Serves both as the gap between the strips and as the length of a slide, so the two stay
    // aligned at other values.
    float stripTravel { 200 };

protected:
    void OnDestroy() override;

private:
    void StepDots();
    void ScrollStep(bool first);
    void StopStrips();

    int32_t _plId { 0 };
    bool _isWaiting { false };
    int _dots { 0 };
    // Ends the strip loop: ScrollStep checks it before each slide. SetWaiting clears it; SetPlayer
    // and Reset set it.
    bool _isInterrupted { false };
    engine::Tween _dotsTimer;
};

// The overlay shown while the player waits for an opponent on a game template: the
// search, the bot fallback, and the ready countdown once a match is found.
class LobbyMatchMaking final : public IStartable {
public:
    static constexpr int CountdownSeconds = 10;
    static constexpr float TipSeconds = 6;
    // Inclusive upper bound of the random whole seconds added to the bot delay.
    static constexpr int BotDelayJitterSeconds = 4;
    static const std::vector<std::string>& GameTips();

    void Show(const GameTemplateRef& gameTemplate);
    void MatchReady(const TableData& table);
    void Hide();
    void CloseForGame();

    void ChangeState(MatchMakingState state);
    void StartCountdown();
    void StopCountdown();
    void KillBotDelay();
    void StartShowingGameTips();
    void StopShowingGameTips();
    void UpdateCountdownText(int value);

    MatchMakingState CurrentState() const { return _currentState; }
    bool IsReady() const { return _isReady; }
    int Counter() const { return _counter; }
    const std::string& CurrentTip() const { return _gameTips.at(_tipIndex); }
    // Seconds from Show to the bot request, once armed.
    std::optional<double> ArmedBotDelay() const { return _armedBotDelay; }

    engine::Handle<LobbyMatchMakingAvatar> avatarSelf;
    engine::Handle<LobbyMatchMakingAvatar> avatarOpponent;
    engine::Handle<engine::Button> buttonLeave;
    engine::Handle<engine::Button> buttonReady;
    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textStarting;
    engine::Handle<engine::Text> textCost;
    engine::Handle<engine::Text> textTargetPoints;
    engine::Handle<engine::Text> textGameTip;
    engine::Handle<engine::GameObject> startingContainer;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void CountdownTick();
    void ShowTip();
    void OnClickLeave();
    void OnClickReady();
    void PlayerReady(int32_t playerId);

    GameTemplateRef _gameTemplateData;
    MatchMakingState _currentState { MatchMakingState::Waiting };
    // True once the player's own ready event has arrived; it keeps the end of the countdown from
    // sending another request.
    bool _isReady { false };
    int _counter { 0 };
    engine::Tween _virtualBotDelayedCall;
    engine::Tween _countdown;
    engine::Tween _tipRotation;
    // Empty if the latest search armed no bot request; killing the timer does not clear it.
    std::optional<double> _armedBotDelay;
    // A copy, because shuffling must not reorder the shared list.
    std::vector<std::string> _gameTips { GameTips() };
    size_t _tipIndex { 0 };
    engine::SubscriptionSet _subscriptions;
};

}

#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "ui/IStartable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}

namespace qb {

// The overlay between sitting down and the first deal: while the player is alone it
// shows the waiting text and, after the bot delay and a few seconds more, asks the
// server for a bot ("tb_20"); once both seats are filled it counts 5 s down and then
// declares the player ready ("lo_15"), unless the player pressed Ready first.
class WaitingForPlayers final : public IStartable {
public:
    enum class WaitingForPlayerState { WaitingForOpponent = 0, PlayersInTable = 1, ReadyWaitingOthers = 2 };

    static constexpr int CountdownSeconds = 5;
    static constexpr bool AutomaticReadyModeOn = true;
    static constexpr std::array<std::string_view, 3> DotExtensions { ".", "..", "..." };
    static constexpr double CountdownTick = 1.0;
    static constexpr double WaitingTextTick = 0.5;
    static constexpr int BotDelayExtraMin = 5;
    static constexpr int BotDelayExtraMax = 9;
    static constexpr float VersusScale = 0.5f;

    // Scene settings.
    engine::Handle<engine::Text> textWaitingForOpponent;
    engine::Handle<engine::Button> buttonReady;
    engine::Handle<engine::Text> textReadyCount;
    engine::Handle<engine::Button> buttonLeave;
    engine::Handle<engine::RectTransform> vsImage;

    // The seconds added to the bot delay; drawn uniformly from 5 to 9 when unset.
    std::function<int()> DrawBotDelayExtra;

    WaitingForPlayerState CurrentState() const { return _currentState; }
    void SetCurrentState(WaitingForPlayerState state);
    bool IsWaitingForOpponent() const { return _isWaitingForOpponent; }
    bool InCountdown() const { return _inCountdown; }
    int Counter() const { return _counter; }
    bool BotInvitePending() const { return _virtualBotDelayedCall.IsActive(); }

    void RefreshState();
    void OnStateChanged();
    void RestartCountdown();
    void StopReadyCountdown();
    void StartBotInvite();
    void KillBotDelay();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void OnDestroy() override;

private:
    WaitingForPlayerState ChooseState() const;
    engine::Task<> Countdown(engine::CancellationToken token);
    engine::Task<> WaitingText(engine::CancellationToken token);
    void StopWaitingText();
    void UpdateCountText(int count);
    engine::Task<> AnimateShow();
    engine::Task<> AnimateHide();
    void OnClickReady();
    void SetInteractable(engine::Button* button, bool interactable);
    void ShowReadyButton(bool shown);

    engine::Handle<engine::CanvasGroup> _canvasGroup;
    int _counter { 0 };
    WaitingForPlayerState _currentState { WaitingForPlayerState::WaitingForOpponent };
    size_t _numDots { 0 };
    engine::Tween _virtualBotDelayedCall;
    bool _isWaitingForOpponent { false };
    bool _inCountdown { false };
    engine::RoutineHandle _countdown;
    engine::RoutineHandle _waitingText;
    engine::RoutineHandle _animation;
    engine::SubscriptionSet _subscriptions;
};

}

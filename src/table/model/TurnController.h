#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace qb {

class Player;
class TurnTimerAvatar;

// Counts down the turn in progress for whichever seat is to move and feeds that
// seat's turn bar. It only reports that its countdown ended; the server decides.
class TurnController final : public engine::Component {
public:
    using Clock = std::chrono::steady_clock;

    static inline float DefaultTurnSeconds { 30 };
    static inline float TotalSecondsLeft { 30 };

    static inline engine::Event<> OnExtraTimeStartedForPlayer;
    static inline engine::Event<> OnExtraTimeEnded;
    static inline engine::Event<> TimerCompleted;

    TurnController() = default;

    // Scene wiring: the signed-in player's seat and the opponent's.
    void SetAvatars(TurnTimerAvatar* player, TurnTimerAvatar* enemy);

    void TurnChanged(bool myTurn);
    void ExtraTimeStarted(const Player& player, int64_t milliseconds);
    void Reset();

    bool IsRunning() const { return _isRunning; }
    void SetIsRunning(bool running);
    bool InExtraTime() const { return _inExtraTime; }
    double RemainingTime() const { return _remainingTime; }

    // One frame of the countdown, with the frame's duration in seconds.
    void Tick(double deltaSeconds);
    void OnApplicationPause(bool paused) override;

    // The pause correction measures the time away on a steady clock, so a change of
    // the wall clock while the game is in the background cannot shorten or lengthen a turn.
    std::function<Clock::time_point()> Now { [] { return Clock::now(); } };

protected:
    void Update() override;
    void OnApplicationQuit() override { Reset(); }

private:
    void TimerStarted();
    void TimerStopped();

    TurnTimerAvatar* _player { nullptr };
    TurnTimerAvatar* _enemy { nullptr };
    TurnTimerAvatar* _currentAvatar { nullptr };
    bool _isPaused { false };
    bool _isRunning { false };
    Clock::time_point _pausedAt {};
    double _remainingTime { 0 };
    bool _inExtraTime { false };
};

}

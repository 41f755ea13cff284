/*
 * Runs one countdown that both seats share. TurnChanged and ExtraTimeStarted load it, Tick drains
 * it and feeds the current avatar's bar, and TimerCompleted is raised once when it runs out. The
 * turn length is static, so the avatars read the same total when they work out their fill.
 */
#include "table/model/TurnController.h"

#include "table/model/Player.h"
#include "table/model/TurnTimerAvatar.h"

#include "engine/Time.h"

#include <cmath>
#include <limits>

namespace qb {

void TurnController::SetAvatars(TurnTimerAvatar* player, TurnTimerAvatar* enemy)
{
    _player = player;
    _enemy = enemy;
    _currentAvatar = enemy;
}

void TurnController::SetIsRunning(bool running)
{
    if (running == _isRunning)
        return;
    _isRunning = running;
    if (running)
        TimerStarted();
    else
        TimerStopped();
}

void TurnController::TimerStarted()
{
    _remainingTime = TotalSecondsLeft;
}

void TurnController::TimerStopped()
{
    // The clock sound of the last seconds of extra time loops until stopped; the client has
    // no sound service yet, so there is nothing to stop.
}

void TurnController::Reset()
{
    SetIsRunning(false);
}

void TurnController::TurnChanged(bool myTurn)
{
    if (_inExtraTime)
        OnExtraTimeEnded.Raise();
    TotalSecondsLeft = DefaultTurnSeconds;
    _inExtraTime = false;
    // Refills the bar of the seat whose turn ends, before _currentAvatar switches below.
    if (_currentAvatar)
        _currentAvatar->ResetTimer(false);
    // SetIsRunning returns early while the timer already runs, so the time is reloaded here as
    // well.
    _remainingTime = TotalSecondsLeft;
    SetIsRunning(true);
    _currentAvatar = myTurn ? _player : _enemy;
}

void TurnController::ExtraTimeStarted(const Player& player, int64_t milliseconds)
{
    if (!_inExtraTime && player.Self())
        OnExtraTimeStartedForPlayer.Raise();
    // Rounds up to whole seconds: 1500 ms gives 2.
    TotalSecondsLeft = std::ceil(static_cast<float>(milliseconds) / 1000.0f);
    _inExtraTime = true;
    if (_currentAvatar)
        _currentAvatar->ResetTimer(true);
    _remainingTime = TotalSecondsLeft;
    SetIsRunning(true);
}

void TurnController::Update()
{
    Tick(engine::Time::DeltaTime());
}

void TurnController::Tick(double deltaSeconds)
{
    if (!_isRunning || _isPaused)
        return;
    _remainingTime -= static_cast<double>(static_cast<float>(deltaSeconds));
    // The timer stops before the event, so a listener that starts a new turn is not stopped again
    // afterwards.
    if (_remainingTime <= std::numeric_limits<double>::denorm_min()) {
        SetIsRunning(false);
        TimerCompleted.Raise();
    }
    if (_currentAvatar)
        _currentAvatar->UpdateProgress(static_cast<float>(_remainingTime), _inExtraTime);
}

void TurnController::OnApplicationPause(bool paused)
{
    if (paused && !_isPaused) {
        _isPaused = true;
        _pausedAt = Now();
    } else if (!paused && _isPaused) {
        _isPaused = false;
        // No ticks count while paused, so the time away is taken off in one go; an overrun
        // completes on the next Tick.
        _remainingTime -= std::chrono::duration<double>(Now() - _pausedAt).count();
    }
}

}

#pragma once

#include "engine/Cancellation.h"
#include "engine/Scheduler.h"

#include <chrono>
#include <coroutine>
#include <functional>

namespace engine {

namespace detail {

// The awaiter behind Delay, DelayRealtime, NextFrame and WaitUntil. A wait always
// lasts into a later frame; a cancelled token ends it with OperationCanceled at
// the next Tick, or at once if the token is already cancelled.
class WaitAwaiter final {
public:
    WaitAwaiter(WaitKind kind, double seconds, std::function<bool()> condition, CancellationToken token);
    WaitAwaiter(WaitAwaiter&&) noexcept = default;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume();

private:
    WaitKind _kind;
    double _seconds;
    CancellationToken _token;
    WaitNode _node;
};

}

// Waits the given seconds of game time (scaled by Time::TimeScale; a scale of 0 holds it).
detail::WaitAwaiter Delay(double seconds, CancellationToken token = {});

template <typename Rep, typename Period>
detail::WaitAwaiter Delay(std::chrono::duration<Rep, Period> duration, CancellationToken token = {})
{
    return Delay(std::chrono::duration<double>(duration).count(), std::move(token));
}

// Waits the given seconds of real time, whatever the time scale.
detail::WaitAwaiter DelayRealtime(double seconds, CancellationToken token = {});

template <typename Rep, typename Period>
detail::WaitAwaiter DelayRealtime(std::chrono::duration<Rep, Period> duration, CancellationToken token = {})
{
    return DelayRealtime(std::chrono::duration<double>(duration).count(), std::move(token));
}

// Resumes at the next frame's Tick.
detail::WaitAwaiter NextFrame(CancellationToken token = {});

// Resumes at the first Tick at which the predicate holds (at once if it already does).
// A predicate that throws ends the wait with its exception.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

}

/*
 * Builds every wait from one WaitAwaiter around a WaitNode. await_ready settles what needs no
 * waiting, await_suspend starts the node, and await_resume turns what the node recorded into a
 * plain return or an exception.
 */
#include "engine/Delay.h"

#include "engine/Time.h"

#include <cmath>

namespace engine {

namespace detail {

// Negative, infinite and NaN seconds become 0.
WaitAwaiter::WaitAwaiter(WaitKind kind, double seconds, std::function<bool()> condition, CancellationToken token)
    : _kind(kind), _seconds(std::isfinite(seconds) && seconds > 0 ? seconds : 0), _token(std::move(token))
{
    _node.condition = std::move(condition);
}

bool WaitAwaiter::await_ready()
{
    if (_token.IsCancellationRequested()) {
        _node.cancelled = true;
        return true;
    }
    if (_kind != WaitKind::Condition)
        return false;
    try {
        return _node.condition();
    } catch (...) {
        // Kept and reported as ready, so that await_resume rethrows it at the await.
        _node.error = std::current_exception();
        return true;
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    _node.kind = _kind;
    // The time counts from the await, not from the call to Delay that made the awaiter.
    if (_kind == WaitKind::GameTime)
        _node.due = Time::GameTime() + _seconds;
    else if (_kind == WaitKind::RealTime)
        _node.due = Time::RealTime() + _seconds;
    _node.Start(awaiting, _token);
}

void WaitAwaiter::await_resume()
{
    // Dropped before anything can throw, so the token holds no callback into a finished wait. An
    // error is then reported ahead of a cancellation.
    _node.cancelRegistration.Reset();
    if (_node.error)
        std::rethrow_exception(_node.error);
    if (_node.cancelled)
        throw OperationCanceled();
}

}

detail::WaitAwaiter Delay(double seconds, CancellationToken token)
{
    return { detail::WaitKind::GameTime, seconds, nullptr, std::move(token) };
}

detail::WaitAwaiter DelayRealtime(double seconds, CancellationToken token)
{
    return { detail::WaitKind::RealTime, seconds, nullptr, std::move(token) };
}

detail::WaitAwaiter NextFrame(CancellationToken token) { return { detail::WaitKind::NextFrame, 0, nullptr, std::move(token) }; }

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token)
{
    return { detail::WaitKind::Condition, 0, std::move(predicate), std::move(token) };
}

}

#pragma once

#include "engine/Event.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

namespace engine {

// Thrown at an await whose cancellation token was cancelled. It is the one
// exception meant to travel through awaits; fire-and-forget tasks and routines
// that end with it are not reported as failures.
class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

// Removes a cancellation callback when reset or destroyed.
using CancellationRegistration = Subscription;

namespace detail {
struct CancellationState;
}

// A read-only view of a CancellationTokenSource. The default token (None) is never cancelled.
class CancellationToken final {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    // False for None and for tokens whose source can no longer cancel them.
    bool CanBeCanceled() const;
    void ThrowIfCancellationRequested() const;

    // Runs the callback once when the token is cancelled; at once if it already is.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> _state;
};

// Owns the cancellation of its tokens. Destroying (or disposing) a source does
// not cancel its tokens: waits bound to them simply run to their end, and the
// links to parent tokens of a linked source are dropped.
class CancellationTokenSource final {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source that is also cancelled when any of the given tokens is.
    static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> parents);

    CancellationToken Token() const;
    bool IsCancellationRequested() const;
    // Runs every registered callback in registration order; a callback that throws is logged.
    void Cancel();
    void Dispose();

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}

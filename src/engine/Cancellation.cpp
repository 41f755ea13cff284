/*
 * Tokens and their source share one CancellationState, which holds the flags and the callbacks.
 * Cancel sets the flag and runs the callbacks; Dispose drops them unrun and turns later cancels
 * into nothing. Registrations and the links from parent to child hold the state weakly, so neither
 * keeps it alive.
 */
#include "engine/Cancellation.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct CancellationState {
    struct Callback {
        uint64_t id;
        std::function<void()> run;
    };

    bool cancelled { false };
    bool disposed { false };
    uint64_t nextId { 1 };
    std::vector<Callback> callbacks;
    std::vector<CancellationRegistration> parentLinks;

    void Cancel()
    {
        if (cancelled)
            return;
        // Set before any callback runs, so one that calls Cancel again returns at once and one
        // that registers has its callback run immediately.
        cancelled = true;
        parentLinks.clear();
        // Moved to a local because a callback may reset other registrations, which erases from
        // callbacks and would upset a walk over it.
        auto pending = std::move(callbacks);
        callbacks.clear();
        for (auto& callback : pending) {
            try {
                callback.run();
            } catch (const std::exception& error) {
                Debug::LogException(error, "Exception in cancellation callback");
            }
        }
    }
};

}

bool CancellationToken::IsCancellationRequested() const { return _state && _state->cancelled; }

// A cancelled token keeps answering true after its source is disposed; disposal alone makes it
// false.
bool CancellationToken::CanBeCanceled() const { return _state && (_state->cancelled || !_state->disposed); }

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested())
        throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const
{
    if (!_state || !callback)
        return {};
    if (_state->cancelled) {
        callback();
        return {};
    }
    if (_state->disposed)
        return {};
    // Ids are not reused within a state, so a late registration cannot remove another's callback.
    uint64_t id = _state->nextId++;
    _state->callbacks.push_back({ id, std::move(callback) });
    std::weak_ptr<detail::CancellationState> weak = _state;
    return CancellationRegistration([weak, id] {
        if (auto state = weak.lock())
            std::erase_if(state->callbacks, [id](const auto& entry) { return entry.id == id; });
    });
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept : _state(std::move(other._state)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept
{
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
    }
    return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> parents)
{
    CancellationTokenSource source;
    std::weak_ptr<detail::CancellationState> weak = source._state;
    for (const auto& parent : parents) {
        // One cancelled parent settles the matter, so the remaining parents are not linked.
        if (parent.IsCancellationRequested()) {
            source.Cancel();
            break;
        }
        auto link = parent.Register([weak] {
            if (auto state = weak.lock())
                state->Cancel();
        });
        // A parent with no state, or a disposed one, gives an inactive registration, and there is
        // no link to keep.
        if (link.Active())
            source._state->parentLinks.push_back(std::move(link));
    }
    return source;
}

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(_state); }

bool CancellationTokenSource::IsCancellationRequested() const { return _state && _state->cancelled; }

void CancellationTokenSource::Cancel()
{
    if (_state && !_state->disposed)
        _state->Cancel();
}

void CancellationTokenSource::Dispose()
{
    if (!_state || _state->disposed)
        return;
    _state->disposed = true;
    _state->parentLinks.clear();
    _state->callbacks.clear();
}

}

/*
 * Applies handle operations to pooled tween records and lets coroutines wait for a tween's end. A
 * handle holds an index and a generation, and each operation looks the record up afresh; when the
 * tween is gone the lookup gives null and the call does nothing or returns a default. Setters
 * write into the record, while killing, completing and restarting go to the detail functions. The
 * awaiter puts a pointer to its own wait node into the record and has to take it out again before
 * it goes away.
 */
#include "engine/Tween.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/TweenPool.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Negative, infinite and NaN times all become 0, so they cannot enter the elapsed-time arithmetic.
float ValidDuration(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

}

detail::TweenRecord* Tween::Record() const { return detail::FindRecord(_index, _generation); }

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const
{
    auto* record = Record();
    return record && record->playing && !record->complete;
}

bool Tween::IsComplete() const
{
    auto* record = Record();
    return record && record->complete;
}

float Tween::Duration() const
{
    auto* record = Record();
    return record ? static_cast<float>(detail::FullDuration(*record)) : 0;
}

float Tween::Elapsed() const
{
    auto* record = Record();
    return record ? static_cast<float>(record->elapsed) : 0;
}

Tween& Tween::SetDelay(float seconds)
{
    if (auto* record = Record()) {
        record->delay = ValidDuration(seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (auto* record = Record()) {
        // Any negative count means forever and is stored as -1; 0 is raised to 1, so a tween plays
        // at least once.
        record->loops = loops < 0 ? -1 : std::max(loops, 1);
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetSteps(int steps)
{
    if (auto* record = Record())
        record->steps = std::max(steps, 0);
    return *this;
}

Tween& Tween::SetEase(Ease ease)
{
    if (auto* record = Record()) {
        record->ease = ease;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float flashes, float period)
{
    if (auto* record = Record()) {
        record->ease = ease;
        record->easeFlashes = flashes;
        record->easePeriod = period;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve)
{
    // While a curve is set, it is used in place of the named ease.
    if (auto* record = Record())
        record->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetLink(const GameObject* object)
{
    if (auto* record = Record(); record && object) {
        record->link = object->AliveToken();
        // An empty weak pointer also reports itself expired, so this flag tells a tween with a
        // dead link from one that was never linked. A null object leaves the tween unlinked.
        record->linked = true;
    }
    return *this;
}

Tween& Tween::SetLink(const Component* component)
{
    if (auto* record = Record(); record && component) {
        record->link = component->AliveToken();
        record->linked = true;
    }
    return *this;
}

Tween& Tween::SetCancellation(const CancellationToken& token)
{
    auto* record = Record();
    if (!record || !token.CanBeCanceled())
        return *this;
    if (record->nested) {
        Debug::LogWarning("A tween inside a sequence is cancelled with its sequence; bind the sequence instead");
        return *this;
    }
    if (token.IsCancellationRequested()) {
        // The mark outlives the kill because a retired record keeps its slot until the pool
        // recycles it. An awaiter made before then reads the mark and fails the wait.
        record->cancelledOnBind = true;
        detail::KillRecord(*record, false);
        return *this;
    }
    // The callback may run after the slot has been given to another tween, so it captures index
    // and generation and looks the record up again instead of keeping the pointer.
    uint32_t index = _index, generation = _generation;
    record->cancelRegistration = token.Register([index, generation] {
        if (auto* live = detail::FindRecord(index, generation))
            detail::KillRecord(*live, false);
    });
    return *this;
}

Tween& Tween::SetId(std::string id)
{
    if (auto* record = Record()) {
        record->id = std::move(id);
    }
    return *this;
}

Tween& Tween::SetId(int64_t id)
{
    if (auto* record = Record()) {
        record->id = id;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (auto* record = Record()) {
        record->target = target;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime)
{
    if (auto* record = Record()) {
        record->realTime = realTime;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (auto* record = Record()) {
        record->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (auto* record = Record()) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (auto* record = Record()) {
        record->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback)
{
    if (auto* record = Record()) {
        record->onStepComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete)
{
    auto* record = Record();
    if (!record)
        return;
    if (record->nested) {
        Debug::LogWarning("A tween inside a sequence is killed with its sequence; kill the sequence instead");
        return;
    }
    detail::KillRecord(*record, complete);
}

void Tween::Complete()
{
    auto* record = Record();
    if (record && !record->nested)
        detail::CompleteRecord(*record);
}

void Tween::Pause()
{
    if (auto* record = Record())
        record->playing = false;
}

void Tween::Play()
{
    // A completed tween stays stopped here; Restart is what makes it run again.
    if (auto* record = Record())
        record->playing = !record->complete;
}

void Tween::Restart()
{
    auto* record = Record();
    if (record && !record->nested)
        detail::RestartRecord(*record);
}

detail::TweenAwaiter Tween::AwaitCompletion(CancellationToken token) const { return { _index, _generation, std::move(token) }; }

detail::TweenAwaiter Tween::WithCancellation(const CancellationToken& token)
{
    // Binding has to come first, since the awaiter's constructor reads whether the bind already
    // cancelled the tween. The token is not passed to the wait itself, so a later cancel ends it
    // normally through the kill.
    SetCancellation(token);
    return AwaitCompletion();
}

namespace detail {

TweenAwaiter::TweenAwaiter(uint32_t index, uint32_t generation, CancellationToken token)
    : _index(index), _generation(generation), _token(std::move(token))
{
    // The ordinary lookup would miss a tween killed during binding, so this one accepts retired
    // records too.
    auto* record = FindRecordEvenIfKilled(index, generation);
    _cancelledOnBind = record && record->cancelledOnBind;
}

TweenAwaiter::~TweenAwaiter()
{
    if (!_attached)
        return;
    // A coroutine destroyed while waiting would otherwise leave the record with a dangling pointer
    // to the node.
    if (auto* record = FindRecord(_index, _generation))
        std::erase(record->awaiters, &_node);
}

bool TweenAwaiter::await_ready() const
{
    if (_cancelledOnBind || _token.IsCancellationRequested())
        return true;
    auto* record = FindRecord(_index, _generation);
    // A tween that is gone or already complete needs no suspension.
    return !record || record->complete;
}

void TweenAwaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    _node.kind = WaitKind::Signal;
    _node.Start(awaiting, _token);
    // await_ready has just found a live record, hence the lookup without a null check. From here
    // the record holds the node's address, so the awaiter must stay where it is until it is
    // detached.
    FindRecord(_index, _generation)->awaiters.push_back(&_node);
    _attached = true;
}

void TweenAwaiter::await_resume()
{
    if (_cancelledOnBind)
        throw OperationCanceled();
    _node.cancelRegistration.Reset();
    if (_attached) {
        _attached = false;
        if (auto* record = FindRecord(_index, _generation))
            std::erase(record->awaiters, &_node);
    }
    // The tween's end is tested before cancellation, so if both happened the wait ends normally.
    if (_node.signalled)
        return;
    if (_node.cancelled || _token.IsCancellationRequested())
        throw OperationCanceled();
}

}

}

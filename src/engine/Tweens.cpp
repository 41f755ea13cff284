/*
 * Creates tween records in the shared pool, and finds or kills them in bulk. The To overloads pack
 * their end value into up to four floats and wrap typed accessors, or keep a raw pointer, so that
 * the record itself needs no templates. Float supplies its own start value, and DelayedCall is an
 * interval whose callback runs on completion. Callers get back a handle made of index and
 * generation. The bulk functions scan the pool's slots and pass over tweens driven by a sequence.
 */
#include "engine/Tween.h"

#include "engine/TweenPool.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

template <typename Value>
constexpr uint8_t Dimensions()
{
    // Store and Load copy raw bytes into the record's four-float arrays, so a type that is too
    // large or not trivially copyable must fail to compile.
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) % sizeof(float) == 0 && sizeof(Value) <= 4 * sizeof(float));
    return static_cast<uint8_t>(sizeof(Value) / sizeof(float));
}

template <typename Value>
void Store(float* slots, const Value& value)
{
    std::memcpy(slots, &value, sizeof(Value));
}

template <typename Value>
Value Load(const float* slots)
{
    Value value;
    std::memcpy(static_cast<void*>(&value), slots, sizeof(Value));
    return value;
}

// Negative, infinite and NaN durations all become 0.
float ValidDuration(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// Hands the reference back through ref because callers need it for the handle. The start value is
// left to them: either fromSet is raised or the getter supplies it.
template <typename Value>
detail::TweenRecord& NewProperty(Value end, float duration, detail::TweenRef& ref)
{
    ref = detail::CreateRecord(detail::TweenKind::Property);
    auto& record = detail::RecordAt(ref.index);
    record.dims = Dimensions<Value>();
    record.duration = ValidDuration(duration);
    Store(record.to, end);
    return record;
}

template <typename Value>
Tween PropertyTween(std::function<Value()> getter, std::function<void(Value)> setter, Value end, float duration)
{
    detail::TweenRef ref {};
    auto& record = NewProperty(end, duration, ref);
    // An empty function is not wrapped, since calling the wrapper would throw
    // std::bad_function_call.
    if (getter)
        record.getter = [get = std::move(getter)](float* slots) { Store(slots, get()); };
    else
        record.fromSet = true; // nothing to read: starts from zero
    if (setter)
        record.setter = [set = std::move(setter)](const float* slots) { set(Load<Value>(slots)); };
    return detail::TweenAccess::Handle(ref);
}

// The pointer is borrowed and no link is set, so the variable must outlive the tween or the tween
// must be killed first.
template <typename Value>
Tween PointerTween(Value* value, Value end, float duration)
{
    detail::TweenRef ref {};
    auto& record = NewProperty(end, duration, ref);
    record.direct = reinterpret_cast<float*>(value);
    if (!value)
        record.fromSet = true;
    return detail::TweenAccess::Handle(ref);
}

template <typename Match>
int KillMatching(Match matches, bool complete)
{
    int killed = 0;
    // Read once, so slots added beyond this count by completion callbacks are not visited.
    size_t count = detail::RecordCount();
    for (uint32_t index = 0; index < count; ++index) {
        auto& record = detail::RecordAt(index);
        // Checked when each slot's turn comes, so a tween already ended by an earlier callback is
        // not counted again. Nested tweens are left to their sequence.
        if (record.alive && !record.nested && matches(record)) {
            detail::KillRecord(record, complete);
            ++killed;
        }
    }
    return killed;
}

}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
{
    return PropertyTween(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration)
{
    return PropertyTween(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration)
{
    return PropertyTween(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration)
{
    return PropertyTween(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(float* value, float end, float duration) { return PointerTween(value, end, duration); }
Tween Tweens::To(Vector2* value, Vector2 end, float duration) { return PointerTween(value, end, duration); }
Tween Tweens::To(Vector3* value, Vector3 end, float duration) { return PointerTween(value, end, duration); }
Tween Tweens::To(Color* value, Color end, float duration) { return PointerTween(value, end, duration); }

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onStep)
{
    detail::TweenRef ref {};
    auto& record = NewProperty(to, duration, ref);
    record.from[0] = from;
    // The start is given and there is no getter, so the record must not wait for one to be read.
    record.fromSet = true;
    if (onStep)
        record.setter = [step = std::move(onStep)](const float* slots) { step(slots[0]); };
    return detail::TweenAccess::Handle(ref);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime)
{
    detail::TweenRef ref = detail::CreateRecord(detail::TweenKind::Interval);
    auto& record = detail::RecordAt(ref.index);
    // The wait is stored as the duration, not as the delay, so the callback is due at the
    // interval's end. Killing the call with complete set runs it early.
    record.duration = ValidDuration(seconds);
    record.realTime = realTime;
    record.onComplete = std::move(callback);
    return detail::TweenAccess::Handle(ref);
}

int Tweens::Kill(std::string_view id, bool complete)
{
    return KillMatching([id](const detail::TweenRecord& record) {
        // get_if gives null when the id is unset or a number, so the text "7" does not match the
        // number 7.
        auto* text = std::get_if<std::string>(&record.id);
        return text && *text == id;
    }, complete);
}

int Tweens::Kill(int64_t id, bool complete)
{
    return KillMatching([id](const detail::TweenRecord& record) {
        auto* number = std::get_if<int64_t>(&record.id);
        return number && *number == id;
    }, complete);
}

int Tweens::KillTarget(const void* target, bool complete)
{
    // Records without a target hold null, so a null argument would otherwise kill every one of
    // them.
    if (!target)
        return 0;
    return KillMatching([target](const detail::TweenRecord& record) { return record.target == target; }, complete);
}

int Tweens::KillAll(bool complete)
{
    return KillMatching([](const detail::TweenRecord&) { return true; }, complete);
}

bool Tweens::IsTweening(const void* target)
{
    if (!target)
        return false;
    size_t count = detail::RecordCount();
    for (uint32_t index = 0; index < count; ++index) {
        const auto& record = detail::RecordAt(index);
        // A finished tween kept because auto-kill is off is still alive, so complete is checked as
        // well.
        if (record.alive && !record.nested && !record.complete && record.target == target)
            return true;
    }
    return false;
}

}

#pragma once

#include "engine/Cancellation.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LoopType : uint8_t {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // each loop continues from where the last one ended
};

class Tween;

namespace detail {

struct TweenAccess;
struct TweenRecord;

// Waits for a tween to end. A kill (with or without completion) ends the wait
// normally; only the await's own token ends it with OperationCanceled.
class TweenAwaiter final {
public:
    TweenAwaiter(uint32_t index, uint32_t generation, CancellationToken token);
    TweenAwaiter(TweenAwaiter&&) noexcept = default;
    ~TweenAwaiter();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume();

private:
    uint32_t _index;
    uint32_t _generation;
    CancellationToken _token;
    WaitNode _node;
    bool _attached { false };
};

}

// A weak handle to a tween, a sequence or a delayed call in the tween manager's
// pool. Every operation on a handle whose tween has ended (or an empty handle)
// does nothing, so handles can be kept and killed long after the tween is gone.
// Setters chain and are meant for the frame the tween is created in.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // not yet killed (a finished tween is killed unless auto-kill is off)
    bool IsPlaying() const;  // active, not paused and not complete
    bool IsComplete() const; // reached its end (stays readable only with auto-kill off)
    float Duration() const;  // delay plus every loop; infinite loops give infinity
    float Elapsed() const;

    Tween& SetDelay(float seconds);
    // loops: how many times to play (-1 = forever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    Tween& SetId(std::string id);
    Tween& SetId(int64_t id);
    Tween& SetTarget(const void* target);
    // true: advance on real time, ignoring the time scale.
    Tween& SetUpdate(bool realTime);
    // false: keep the tween after its end so that it can be restarted; kill it when done with it.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // After each completed loop.
    Tween& OnStepComplete(std::function<void()> callback);

    // complete: jump to the end value and run OnComplete first. Either way the awaiters resume.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    // Back to the start values and playing from the beginning (delay included).
    void Restart();

    detail::TweenAwaiter AwaitCompletion(CancellationToken token = {}) const;
    detail::TweenAwaiter operator co_await() const { return AwaitCompletion(); }

    bool operator==(const Tween&) const = default;

protected:
    friend struct detail::TweenAccess;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    detail::TweenRecord* Record() const;
    uint32_t _index { 0 };
    uint32_t _generation { 0 };
};

// Factories and group operations. Tweens start advancing at the next TweenManager::Tick.
// A property tween reads its start value when its delay has passed; the default ease is OutQuad.
class Tweens final {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // The cheapest form: the value is written straight to the pointer, which must outlive the tween.
    static Tween To(float* value, float end, float duration);
    static Tween To(Vector2* value, Vector2 end, float duration);
    static Tween To(Vector3* value, Vector3 end, float duration);
    static Tween To(Color* value, Color end, float duration);

    // A value tween: steps from 'from' to 'to' and hands each value to the callback.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onStep);

    // Calls the callback once the time has passed; kill the handle to cancel it.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

    // Each returns how many tweens it killed. Only tweens that are not inside a sequence match.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(int64_t id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
};

}

#pragma once

#include "engine/Cancellation.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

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
    bool _cancelledOnBind { false };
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
    // A flash curve with its number of flashes and period (see Evaluate).
    Tween& SetEase(Ease ease, float flashes, float period = 0);
    // A curve of one's own: progress 0..1 to eased progress (1 should map to 1).
    Tween& SetEase(std::function<float(float)> curve);
    // Plays each loop of a value tween in this many equal steps of time, holding each step's
    // value until the next, so the frame loop can sleep in between (a slow pulse needs no
    // sixty pictures a second); 0, the default, moves every frame. Sequences ignore it.
    Tween& SetSteps(int steps);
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

    // Ends with the object (killed without completing at the next tick after it is
    // destroyed, before it writes again). Only the outermost tween or sequence links.
    Tween& SetLink(const GameObject* object);
    Tween& SetLink(const Component* component);
    // Killed without completing when the token is cancelled; at once when it already is,
    // and then awaiting it in this frame fails with OperationCanceled.
    Tween& SetCancellation(const CancellationToken& token);

    // complete: jump to the end value and run OnComplete first. Either way the awaiters resume.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    // Back to the start values and playing from the beginning (delay included).
    void Restart();

    // The await's own token ends the wait with OperationCanceled and leaves the tween running.
    detail::TweenAwaiter AwaitCompletion(CancellationToken token = {}) const;
    detail::TweenAwaiter operator co_await() const { return AwaitCompletion(); }
    // Binds the tween to the token and awaits it: a cancel kills the tween and the wait
    // ends normally; a token cancelled already kills it at once and the wait fails with
    // OperationCanceled. (The end-of-hand animations rely on exactly this.)
    detail::TweenAwaiter WithCancellation(const CancellationToken& token);

    bool operator==(const Tween&) const = default;

protected:
    friend struct detail::TweenAccess;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    detail::TweenRecord* Record() const;
    uint32_t _index { 0 };
    uint32_t _generation { 0 };
};

// A 3D value a shaped motion drives (a position, Euler angles in degrees, a scale): how
// to read and write it, and what it belongs to. The owner becomes the tween's target,
// and while `alive` names a live object the tween ends when that object is destroyed.
struct Vector3Property {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    const void* target { nullptr };
    std::weak_ptr<void> alive;
};

enum class RotateMode : uint8_t {
    Fast,      // each axis turns the shortest way, never more than 180 degrees
    Beyond360, // the angles are turned as given, so 1080 makes three full turns
};

enum class PathType : uint8_t { Linear, CatmullRom };

// How a typewriter counts: plain text shows every character as written (anything a
// server sends is plain); markup lets tags like <b> appear whole without taking time.
enum class TextMarkup : uint8_t { Plain, Tags };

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

    // Shaped motions. Each reads the start value when its delay has passed and ends
    // exactly on its end value (a shake ends where it started).
    // Hops to the end in `jumps` arcs rising `height` above the straight line (along y).
    static Tween Jump(Vector3Property property, Vector3 end, float height, int jumps, float duration);
    // Shakes about the start: `strength` per axis, `vibrato` shakes per second, each new
    // direction turned 180 degrees give or take `randomness`; fading out shrinks them.
    static Tween Shake(Vector3Property property, Vector3 strength, float duration, int vibrato = 10, float randomness = 90,
        bool fadeOut = true);
    static Tween Rotate(Vector3Property eulerAngles, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
    // Through the waypoints in order, at an even speed along the path.
    static Tween Path(Vector3Property property, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);
    // Whole numbers from one to the other; the callback gets the value at every update.
    static Tween Counter(int64_t from, int64_t to, float duration, std::function<void(int64_t)> onUpdate);
    // Reveals the text character by character (UTF-8 aware), calling setText whenever more shows.
    static Tween Typewriter(std::string text, float duration, std::function<void(const std::string&)> setText,
        TextMarkup markup = TextMarkup::Plain);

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

#pragma once

#include "engine/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks, played as one tween. Tweens
// added to it are driven by it alone (their own delays and loops still apply;
// infinite loops inside a sequence play once). Build it in the frame you create it.
class Sequence final : public Tween {
public:
    static Sequence Create();

    // At the end of the timeline as built so far.
    Sequence& Append(const Tween& tween);
    // At the start time of the last tween, interval or callback appended or inserted.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already in the timeline later by the given seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(loops, type)); }
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
    Sequence& SetId(int64_t id) { return Chain(Tween::SetId(id)); }
    Sequence& SetTarget(const void* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetUpdate(bool realTime) { return Chain(Tween::SetUpdate(realTime)); }
    Sequence& SetAutoKill(bool autoKill) { return Chain(Tween::SetAutoKill(autoKill)); }
    Sequence& OnComplete(std::function<void()> callback) { return Chain(Tween::OnComplete(std::move(callback))); }
    Sequence& OnUpdate(std::function<void()> callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnStepComplete(std::function<void()> callback) { return Chain(Tween::OnStepComplete(std::move(callback))); }
    Sequence& SetLink(const GameObject* object) { return Chain(Tween::SetLink(object)); }
    Sequence& SetLink(const Component* component) { return Chain(Tween::SetLink(component)); }
    Sequence& SetCancellation(const CancellationToken& token) { return Chain(Tween::SetCancellation(token)); }

private:
    using Tween::Tween;
    Sequence& Chain(Tween&) { return *this; }
    bool Place(float atSeconds, const Tween& tween);
};

}

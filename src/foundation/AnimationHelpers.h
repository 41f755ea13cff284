#pragma once

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SpriteRenderer;
}

namespace qb {

// The standard appear, disappear and scale motions. Each first stops the tweens running
// on its target without completing them, and returns its tween: co_await it to wait for
// its end, which also comes when a later motion stops it.
class AnimationHelpers final {
public:
    static constexpr engine::Color HiddenColor { 1, 1, 1, 0 };

    // Alpha to 0 at once, the object shown, then the alpha eased (out-sine) to the target.
    static engine::Tween Appear(engine::CanvasGroup* group, float alpha, float duration);
    // The alpha eased (out-sine) to the target after the delay; the object stays active.
    static engine::Tween Disappear(engine::CanvasGroup* group, float alpha, float duration, float delay = 0);
    // The colour noted, set to HiddenColor at once, the object shown, then the colour
    // eased (out-expo) back to the noted one; the alpha argument does not enter.
    static engine::Tween Appear(engine::SpriteRenderer* renderer, float alpha, float duration);
    // The colour's alpha eased (out-sine) to the target after the delay; the object stays active.
    static engine::Tween Disappear(engine::SpriteRenderer* renderer, float alpha, float duration, float delay = 0);
    // The scale jumps to start and is eased (out-expo) to end.
    static engine::Tween Scale(engine::RectTransform* rect, engine::Vector3 start, engine::Vector3 end, float duration);
    static engine::Tween ScaleTo(engine::RectTransform* rect, engine::Vector3 end, float duration, engine::Ease ease);
};

}

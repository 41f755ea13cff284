#include "foundation/AnimationHelpers.h"

#include "foundation/Helpers.h"

#include "engine/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace qb {

namespace {

// The tween reads and writes through a handle, so a target destroyed mid-motion is left alone.
engine::Tween FadeAlpha(engine::CanvasGroup* group, float alpha, float duration)
{
    engine::Handle<engine::CanvasGroup> handle(group);
    return engine::Tweens::To([handle] { return handle ? handle->Alpha() : 0.0f; },
        [handle](float value) {
            if (handle)
                handle->SetAlpha(value);
        },
        alpha, duration)
        .SetEase(engine::Ease::OutSine)
        .SetTarget(group);
}

engine::Tween ScaleRect(engine::RectTransform* rect, engine::Vector3 end, float duration, engine::Ease ease)
{
    engine::Handle<engine::RectTransform> handle(rect);
    return engine::Tweens::To([handle] { return handle ? handle->LocalScale() : engine::Vector3 {}; },
        [handle](engine::Vector3 value) {
            if (handle)
                handle->SetLocalScale(value);
        },
        end, duration)
        .SetEase(ease)
        .SetTarget(rect);
}

}

engine::Tween AnimationHelpers::Appear(engine::CanvasGroup* group, float alpha, float duration)
{
    engine::Tweens::KillTarget(group);
    group->SetAlpha(0);
    Helpers::SetActive(group, true);
    return FadeAlpha(group, alpha, duration);
}

engine::Tween AnimationHelpers::Disappear(engine::CanvasGroup* group, float alpha, float duration, float delay)
{
    engine::Tweens::KillTarget(group);
    return FadeAlpha(group, alpha, duration).SetDelay(delay);
}

engine::Tween AnimationHelpers::Scale(engine::RectTransform* rect, engine::Vector3 start, engine::Vector3 end, float duration)
{
    engine::Tweens::KillTarget(rect);
    rect->SetLocalScale(start);
    return ScaleRect(rect, end, duration, engine::Ease::OutExpo);
}

engine::Tween AnimationHelpers::ScaleTo(engine::RectTransform* rect, engine::Vector3 end, float duration, engine::Ease ease)
{
    engine::Tweens::KillTarget(rect);
    return ScaleRect(rect, end, duration, ease);
}

}

/*
 * Builds the tweens that fade a canvas group, tint a sprite and scale a rect. The public methods
 * clear their target of running tweens, set a starting state where the motion needs one, and hand
 * over to three local builders. The builders stop nothing themselves, so a new motion has to kill
 * first or two tweens may write the same property.
 */
#include "foundation/AnimationHelpers.h"

#include "foundation/Helpers.h"

#include "engine/PropertyTween.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace qb {

namespace {

engine::Tween FadeAlpha(engine::CanvasGroup* group, float alpha, float duration)
{
    return engine::TweenProperty(group, alpha, duration, [](engine::CanvasGroup& g) { return g.Alpha(); },
        [](engine::CanvasGroup& g, float value) { g.SetAlpha(value); })
        .SetEase(engine::Ease::OutSine);
}

// Sets no ease, because both callers chain their own.
engine::Tween TintSprite(engine::SpriteRenderer* renderer, engine::Color end, float duration)
{
    return engine::TweenProperty(renderer, end, duration, [](engine::SpriteRenderer& r) { return r.GetColor(); },
        [](engine::SpriteRenderer& r, engine::Color value) { r.SetColor(value); });
}

engine::Tween ScaleRect(engine::RectTransform* rect, engine::Vector3 end, float duration, engine::Ease ease)
{
    return engine::TweenProperty(rect, end, duration, [](engine::RectTransform& r) { return r.LocalScale(); },
        [](engine::RectTransform& r, engine::Vector3 value) { r.SetLocalScale(value); })
        .SetEase(ease);
}

}

engine::Tween AnimationHelpers::Appear(engine::CanvasGroup* group, float alpha, float duration)
{
    engine::Tweens::KillTarget(group);
    // Zeroed before activation, so the object does not come up at its old alpha.
    group->SetAlpha(0);
    Helpers::SetActive(group, true);
    return FadeAlpha(group, alpha, duration);
}

engine::Tween AnimationHelpers::Disappear(engine::CanvasGroup* group, float alpha, float duration, float delay)
{
    engine::Tweens::KillTarget(group);
    return FadeAlpha(group, alpha, duration).SetDelay(delay);
}

engine::Tween AnimationHelpers::Appear(engine::SpriteRenderer* renderer, float, float duration)
{
    engine::Tweens::KillTarget(renderer);
    // Has to be read before the next line overwrites it: this colour is the tween's end value.
    engine::Color noted = renderer->GetColor();
    renderer->SetColor(HiddenColor);
    Helpers::SetActive(renderer, true);
    return TintSprite(renderer, noted, duration).SetEase(engine::Ease::OutExpo);
}

engine::Tween AnimationHelpers::Disappear(engine::SpriteRenderer* renderer, float alpha, float duration, float delay)
{
    engine::Tweens::KillTarget(renderer);
    // The end colour is fixed at the call, even when a delay postpones the motion.
    return TintSprite(renderer, renderer->GetColor().WithAlpha(alpha), duration).SetEase(engine::Ease::OutSine).SetDelay(delay);
}

engine::Tween AnimationHelpers::Scale(engine::RectTransform* rect, engine::Vector3 start, engine::Vector3 end, float duration)
{
    engine::Tweens::KillTarget(rect);
    rect->SetLocalScale(start);
    return ScaleRect(rect, end, duration, engine::Ease::OutExpo);
}

engine::Tween AnimationHelpers::ScaleTo(engine::RectTransform* rect, engine::Vector3 end, float duration, engine::Ease ease)
{
    // No start scale is set, so the motion continues from wherever a stopped tween left the rect.
    engine::Tweens::KillTarget(rect);
    return ScaleRect(rect, end, duration, ease);
}

}

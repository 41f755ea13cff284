/*
 * Builds tweens that each drive one UI property. Every builder hands TweenProperty the component,
 * the end value, the duration and a getter and setter for that property, and the caller may chain
 * an ease or a delay on the tween it gets back. The component is the tween's target, which is what
 * Stop goes by.
 */
#include "ui/UiTweens.h"

#include "engine/PropertyTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qb {

using engine::TweenProperty;

engine::Tween UiTweens::Fade(engine::CanvasGroup* group, float alpha, float duration)
{
    return TweenProperty(group, alpha, duration, [](engine::CanvasGroup& g) { return g.Alpha(); },
        [](engine::CanvasGroup& g, float value) { g.SetAlpha(value); });
}

// Spreads one number over the three axes, so 0.5 becomes (0.5, 0.5, 0.5). A Vector3 argument picks
// the other overload.
engine::Tween UiTweens::Scale(engine::RectTransform* rect, float uniformScale, float duration)
{
    return TweenProperty(rect, engine::Vector3(uniformScale, uniformScale, uniformScale), duration,
        [](engine::RectTransform& r) { return r.LocalScale(); },
        [](engine::RectTransform& r, engine::Vector3 value) { r.SetLocalScale(value); });
}

// The end point is a world position. MoveLocal and MoveAnchored write other coordinates of the
// same rect, so the three should not run on it together.
engine::Tween UiTweens::Move(engine::RectTransform* rect, engine::Vector3 worldPosition, float duration)
{
    return TweenProperty(rect, worldPosition, duration, [](engine::RectTransform& r) { return r.Position(); },
        [](engine::RectTransform& r, engine::Vector3 value) { r.SetPosition(value); });
}

engine::Tween UiTweens::MoveLocal(engine::RectTransform* rect, engine::Vector3 localPosition, float duration)
{
    return TweenProperty(rect, localPosition, duration, [](engine::RectTransform& r) { return r.LocalPosition(); },
        [](engine::RectTransform& r, engine::Vector3 value) { r.SetLocalPosition(value); });
}

engine::Tween UiTweens::MoveAnchored(engine::RectTransform* rect, engine::Vector2 anchoredPosition, float duration)
{
    return TweenProperty(rect, anchoredPosition, duration, [](engine::RectTransform& r) { return r.AnchoredPosition(); },
        [](engine::RectTransform& r, engine::Vector2 value) { r.SetAnchoredPosition(value); });
}

engine::Tween UiTweens::Scale(engine::RectTransform* rect, engine::Vector3 scale, float duration)
{
    return TweenProperty(rect, scale, duration, [](engine::RectTransform& r) { return r.LocalScale(); },
        [](engine::RectTransform& r, engine::Vector3 value) { r.SetLocalScale(value); });
}

// Animates SizeDelta and leaves LocalScale as it is.
engine::Tween UiTweens::Size(engine::RectTransform* rect, engine::Vector2 size, float duration)
{
    return TweenProperty(rect, size, duration, [](engine::RectTransform& r) { return r.SizeDelta(); },
        [](engine::RectTransform& r, engine::Vector2 value) { r.SetSizeDelta(value); });
}

// Writes the whole colour, alpha included; to change the tint alone, pass the current alpha in the
// end colour.
engine::Tween UiTweens::Colour(engine::Graphic* graphic, engine::Color colour, float duration)
{
    return TweenProperty(graphic, colour, duration, [](engine::Graphic& g) { return g.GetColor(); },
        [](engine::Graphic& g, engine::Color value) { g.SetColor(value); });
}

engine::Tween UiTweens::Fill(engine::Image* image, float amount, float duration)
{
    return TweenProperty(image, amount, duration, [](engine::Image& i) { return i.FillAmount(); },
        [](engine::Image& i, float value) { i.SetFillAmount(value); });
}

// Works per component, not per property: a Move and a Scale running on the same rect both end
// here.
void UiTweens::Stop(const void* target, bool complete) { engine::Tweens::KillTarget(target, complete); }

}

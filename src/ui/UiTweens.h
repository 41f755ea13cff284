#pragma once

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}

namespace qb {

// Tweens of the UI properties the screens animate. Each tween's target is the component
// it changes, so Tweens::KillTarget(component) stops it; a component destroyed while
// its tween runs is simply no longer written.
class UiTweens final {
public:
    static engine::Tween Fade(engine::CanvasGroup* group, float alpha, float duration);
    static engine::Tween Scale(engine::RectTransform* rect, float uniformScale, float duration);
    static engine::Tween Move(engine::RectTransform* rect, engine::Vector3 worldPosition, float duration);
    static engine::Tween MoveLocal(engine::RectTransform* rect, engine::Vector3 localPosition, float duration);
    static engine::Tween MoveAnchored(engine::RectTransform* rect, engine::Vector2 anchoredPosition, float duration);
    // A non-uniform scale (a badge that starts at double size).
    static engine::Tween Scale(engine::RectTransform* rect, engine::Vector3 scale, float duration);
    static engine::Tween Size(engine::RectTransform* rect, engine::Vector2 size, float duration);
    static engine::Tween Colour(engine::Graphic* graphic, engine::Color colour, float duration);
    static engine::Tween Fill(engine::Image* image, float amount, float duration);

    // Stops the component's own tweens where they are (or at their end when complete).
    static void Stop(const void* target, bool complete = false);
};

}

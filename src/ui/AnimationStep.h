#pragma once

namespace engine {
class CanvasGroup;
class RectTransform;
}

namespace qb {

enum class AnimationType { Fade = 0, Scale = 1 };

// One step of a page timeline: a fade of a canvas group or a uniform scale of an object,
// starting `index` whole seconds into the timeline (plus its own delay).
struct AnimationStep {
    AnimationType animationType { AnimationType::Fade };
    engine::CanvasGroup* canvasGroup { nullptr };
    engine::RectTransform* transform { nullptr };
    float fromValue { 0 };
    float toValue { 1 };
    float duration { 0.5f };
    int index { 0 };
    float delay { 0 };
};

}

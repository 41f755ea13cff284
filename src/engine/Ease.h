#pragma once

#include <cstdint>

namespace engine {

// The standard named easing curves. Each maps progress 0..1 to 0..1 at its ends;
// Back and Elastic overshoot in between.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased value at progress t (clamped to 0..1).
float Evaluate(Ease ease, float t);

const char* EaseName(Ease ease);

}

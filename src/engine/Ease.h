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
    // Back and forth between 0 and 1: each flash is one crossing, so an even number of
    // flashes ends where it started and an odd number at the end value.
    Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The eased value at progress t (clamped to 0..1). Flash curves make one flash here.
float Evaluate(Ease ease, float t);

// Flash curves with their number of flashes (rounded, at least 1) and a period from -1
// to 1: above 0 the flashes shrink towards the resting value over time, below 0 they
// grow, 0 keeps them whole. Other curves ignore both.
float Evaluate(Ease ease, float t, float flashes, float period);

const char* EaseName(Ease ease);

}

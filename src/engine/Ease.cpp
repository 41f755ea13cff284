/*
 * Maps progress from 0 to 1 onto easing curves. Most have a closed formula; many in-out forms are
 * built by InOut from their in curve, and the bounces all rest on OutBounce. The flash curves
 * alone use the flashes and period arguments, and with an even count they end at 0 instead of 1.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Makes InBack dip to about -0.1 before it rises.
constexpr float BackOvershoot = 1.70158f;
// InOut halves its curve, so this larger overshoot dips to about -0.2 and leaves about -0.1 after
// halving.
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;

// Four parabolas that meet at 1, each shifted to its own low point. At t = 0.5 the second applies:
// 0.5 - 1.5 / 2.75 is about -0.045, which gives 0.7656.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out curves built from an in curve: the first half rises, the second mirrors it.
template <typename In>
float InOut(float t, In in)
{
    // With x * x, t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Power(float t, int exponent)
{
    float result = t;
    while (--exponent > 0)
        result *= t;
    return result;
}

// Relies on the flash values standing together in the enum, from Flash to InOutFlash.
bool IsFlash(Ease ease) { return ease >= Ease::Flash && ease <= Ease::InOutFlash; }

float FlashStep(Ease ease, float f)
{
    switch (ease) {
    case Ease::InFlash: return f * f;
    case Ease::OutFlash: return 1 - (1 - f) * (1 - f);
    case Ease::InOutFlash: return InOut(f, [](float x) { return x * x; });
    default: return f;
    }
}

float Flash(Ease ease, float t, float flashes, float period)
{
    int count = std::max(1, static_cast<int>(std::lround(flashes)));
    float steps = t * static_cast<float>(count);
    // At t = 1 steps equals count, and the limit keeps it at the end of the last step. With 4
    // flashes, t = 0.6 gives steps 2.4: step 2, 0.4 of the way through.
    int step = std::min(count - 1, static_cast<int>(steps));
    float within = FlashStep(ease, std::clamp(steps - static_cast<float>(step), 0.0f, 1.0f));
    // Even steps rise from 0 to 1, odd steps fall back.
    float value = step % 2 == 0 ? within : 1 - within;
    float p = std::clamp(period, -1.0f, 1.0f);
    // A positive period shrinks the swing over time, a negative one lets it grow: 0.5 goes from 1
    // to 0.5, -0.5 from 0.5 to 1.
    float amplitude = p >= 0 ? 1 - p * t : 1 + p * (1 - t);
    bool restsAtEnd = count % 2 == 1;
    // The swing shrinks towards the resting value, so the end stays exactly 1 for an odd count and
    // 0 for an even one.
    return restsAtEnd ? 1 - (1 - value) * amplitude : value * amplitude;
}

}

float Evaluate(Ease ease, float t, float flashes, float period)
{
    if (!IsFlash(ease))
        return Evaluate(ease, t);
    // Clamped here, since the other overload returns 1 for any t from 1 up, which does not fit an
    // even count.
    return Flash(ease, std::clamp(t, 0.0f, 1.0f), flashes, period);
}

float Evaluate(Ease ease, float t)
{
    // Written as a negation so that NaN also gives 0. The two early returns make the ends exact
    // where a formula is not: InExpo at 0 would give about 0.001.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOut(t, [](float x) { return x * x; });
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Power(1 - t, 3);
    case Ease::InOutCubic: return InOut(t, [](float x) { return x * x * x; });
    case Ease::InQuart: return Power(t, 4);
    case Ease::OutQuart: return 1 - Power(1 - t, 4);
    case Ease::InOutQuart: return InOut(t, [](float x) { return Power(x, 4); });
    case Ease::InQuint: return Power(t, 5);
    case Ease::OutQuint: return 1 - Power(1 - t, 5);
    case Ease::InOutQuint: return InOut(t, [](float x) { return Power(x, 5); });
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc: return InOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
    case Ease::InBack: return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack:
        // The cubic of InBack with x * x factored out.
        return InOut(t, [](float x) { return x * x * ((BackInOutOvershoot + 1) * x - BackInOutOvershoot); });
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * Pi / 3));
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
    case Ease::InOutElastic: {
        constexpr float period = 2 * Pi / 4.5f;
        float wave = std::sin((20 * t - 11.125f) * period);
        return t < 0.5f ? -(std::exp2(20 * t - 10) * wave) / 2 : std::exp2(-20 * t + 10) * wave / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return Flash(ease, t, 1, 0);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* EaseName(Ease ease)
{
    // Indexed by the enum's value, so the names must keep its order; a name left out at the end
    // would leave a null pointer.
    static constexpr const char* names[EaseCount] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
        "Flash", "InFlash", "OutFlash", "InOutFlash",
    };
    int index = static_cast<int>(ease);
    return index >= 0 && index < EaseCount ? names[index] : "Unknown";
}

}

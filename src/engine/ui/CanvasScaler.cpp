/*
 * Computes the pixels per canvas unit, either as a constant or from the screen size relative to
 * the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor() const
{
    // A reference side of zero or less cannot be divided by, so it falls back to the constant
    // scale.
    if (_scaleMode == ScaleMode::ConstantPixelSize || _referenceResolution.x <= 0 || _referenceResolution.y <= 0)
        return _constantScale > 0 ? _constantScale : 1.0f;
    float widthRatio = float(Screen::Width()) / _referenceResolution.x;
    float heightRatio = float(Screen::Height()) / _referenceResolution.y;
    // An 800x600 reference on a 1600x900 screen has ratios 2 and 1.5: Expand gives 1.5, Shrink 2.
    switch (_matchMode) {
    case ScreenMatchMode::Expand:
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blended in log space, so halfway between a 2x and a 0.5x fit is 1x.
    float match = std::clamp(_match, 0.0f, 1.0f);
    float logScale = std::log2(widthRatio) * (1 - match) + std::log2(heightRatio) * match;
    return std::exp2(logScale);
}

}

#pragma once

#include "engine/Math.h"

namespace engine {

// Where content sits in its box: text in its rectangle, children in a layout group.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Alignment as fractions: x 0 at the left, 1 at the right; y 0 at the top, 1 at the bottom.
constexpr Vector2 AnchorFractions(TextAnchor anchor)
{
    int index = int(anchor);
    return { float(index % 3) * 0.5f, float(index / 3) * 0.5f };
}

}

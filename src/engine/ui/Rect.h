#pragma once

#include "engine/Math.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards, as on the canvas).
struct Rect {
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return { min.x, min.y, max.x - min.x, max.y - min.y }; }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return { x, y }; }
    constexpr Vector2 Max() const { return { x + width, y + height }; }
    constexpr Vector2 Size() const { return { width, height }; }
    constexpr Vector2 Center() const { return { x + width / 2, y + height / 2 }; }

    // Edges included, so a tap on a button's border still hits it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
    constexpr bool operator==(const Rect&) const = default;

    Rect Intersect(const Rect& o) const
    {
        Vector2 min { std::max(x, o.x), std::max(y, o.y) };
        Vector2 max { std::min(XMax(), o.XMax()), std::min(YMax(), o.YMax()) };
        if (max.x < min.x || max.y < min.y)
            return { min.x, min.y, 0, 0 };
        return MinMax(min, max);
    }
};

}

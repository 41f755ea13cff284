#pragma once

#include "engine/Math.h"
#include "engine/ui/Rect.h"

#include <array>
#include <numbers>

namespace engine {

// A 2D affine map | a c tx |
//                 | b d ty |, enough for the canvas: translation, rotation about z, scale.
struct Affine2D {
    float a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };

    static Affine2D Translation(Vector2 t) { return { 1, 0, 0, 1, t.x, t.y }; }
    static Affine2D Scaling(Vector2 s) { return { s.x, 0, 0, s.y, 0, 0 }; }
    static Affine2D Rotation(float degrees)
    {
        float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(radians);
        float sn = std::sin(radians);
        return { cs, sn, -sn, cs, 0, 0 };
    }
    // Translate, then rotate, then scale: how a child sits in its parent.
    static Affine2D TRS(Vector2 translation, float degrees, Vector2 scale)
    {
        return Translation(translation) * Rotation(degrees) * Scaling(scale);
    }

    Affine2D operator*(const Affine2D& o) const
    {
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty };
    }
    Vector2 Apply(Vector2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    Vector2 ApplyVector(Vector2 v) const { return { a * v.x + c * v.y, b * v.x + d * v.y }; }
    float Determinant() const { return a * d - b * c; }
    bool Invertible() const { return std::abs(Determinant()) > 1e-12f; }
    // Callers check Invertible first: a zero scale has no inverse.
    Affine2D Inverse() const
    {
        float det = Determinant();
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return { ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty) };
    }

    // Corners in order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> Corners(const Rect& r) const
    {
        return { Apply({ r.XMin(), r.YMin() }), Apply({ r.XMin(), r.YMax() }), Apply({ r.XMax(), r.YMax() }),
            Apply({ r.XMax(), r.YMin() }) };
    }
    Rect Bounds(const Rect& r) const
    {
        auto corners = Corners(r);
        Vector2 min = corners[0], max = corners[0];
        for (auto p : corners) {
            min = { std::min(min.x, p.x), std::min(min.y, p.y) };
            max = { std::max(max.x, p.x), std::max(max.y, p.y) };
        }
        return Rect::MinMax(min, max);
    }
};

}

/*
 * Small value types for positions and colours, with arithmetic that returns new values and leaves
 * range checks to the caller. Vector2 converts implicitly to Vector3 with z 0, while the way back
 * is the explicit XY, which drops z.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x { 0 };
    float y { 0 };

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return { x + o.x, y + o.y }; }
    constexpr Vector2 operator-(Vector2 o) const { return { x - o.x, y - o.y }; }
    constexpr Vector2 operator-() const { return { -x, -y }; }
    constexpr Vector2 operator*(float s) const { return { x * s, y * s }; }
    // Division does not test for zero; the caller has to rule it out.
    constexpr Vector2 operator/(float s) const { return { x / s, y / s }; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares components exactly, without a tolerance, so results of different calculations may
    // differ in the last bits.
    constexpr bool operator==(const Vector2&) const = default;

    // Component-wise product, as used for anchors and pivots.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return { a.x * b.x, a.y * b.y }; }
    // t is not clamped: from 0 to 10, a t of 0.5 gives 5 and 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x { 0 };
    float y { 0 };
    float z { 0 };

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}

    constexpr Vector3 operator+(Vector3 o) const { return { x + o.x, y + o.y, z + o.z }; }
    constexpr Vector3 operator-(Vector3 o) const { return { x - o.x, y - o.y, z - o.z }; }
    constexpr Vector3 operator*(float s) const { return { x * s, y * s, z * s }; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return { x, y }; }
    static constexpr Vector3 One() { return { 1, 1, 1 }; }
};

// Linear colour with alpha, each channel 0..1.
struct Color {
    float r { 0 };
    float g { 0 };
    float b { 0 };
    float a { 0 };

    // A default colour is fully transparent black, whereas the constructor below makes a colour
    // opaque unless told otherwise.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return { 1, 1, 1, 1 }; }
    static constexpr Color Black() { return { 0, 0, 0, 1 }; }
    static constexpr Color Clear() { return { 0, 0, 0, 0 }; }
    // Replaces the alpha rather than multiplying it.
    constexpr Color WithAlpha(float alpha) const { return { r, g, b, alpha }; }
};

}

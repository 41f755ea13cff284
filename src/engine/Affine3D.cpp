/*
 * Builds, combines, inverts and takes apart 3D affine maps that act on column vectors. In a
 * product the right-hand map acts first, and Rotation, TRS and operator* all rest on that.
 * EulerAngles undoes the exact order used in Rotation, so the two have to change together.
 */
#include "engine/Affine3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Radians = std::numbers::pi_v<float> / 180.0f;

float Wrap360(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    // Rounding leaves 359.99998 for a zero angle; read it as 0.
    return wrapped > 359.999f ? 0.0f : wrapped;
}

}

Affine3D Affine3D::Translation(Vector3 offset)
{
    Affine3D map;
    map.t = offset;
    return map;
}

Affine3D Affine3D::Scaling(Vector3 scale)
{
    Affine3D map;
    map.m[0][0] = scale.x;
    map.m[1][1] = scale.y;
    map.m[2][2] = scale.z;
    return map;
}

// Quarter turns come out exact, so a card seen edge-on has no area at all.
static float Snapped(float value) { return std::abs(value) < 1e-6f ? 0.0f : value; }

Affine3D Affine3D::Rotation(Vector3 euler)
{
    float cx = Snapped(std::cos(euler.x * Radians)), sx = Snapped(std::sin(euler.x * Radians));
    float cy = Snapped(std::cos(euler.y * Radians)), sy = Snapped(std::sin(euler.y * Radians));
    float cz = Snapped(std::cos(euler.z * Radians)), sz = Snapped(std::sin(euler.z * Radians));
    Affine3D x, y, z;
    x.m[1][1] = cx, x.m[1][2] = -sx, x.m[2][1] = sx, x.m[2][2] = cx;
    y.m[0][0] = cy, y.m[0][2] = sy, y.m[2][0] = -sy, y.m[2][2] = cy;
    z.m[0][0] = cz, z.m[0][1] = -sz, z.m[1][0] = sz, z.m[1][1] = cz;
    return y * x * z;
}

Affine3D Affine3D::TRS(Vector3 position, Vector3 euler, Vector3 scale)
{
    // Neither factor moves anything, so setting the translation afterwards equals multiplying by
    // Translation(position) on the left.
    Affine3D map = Rotation(euler) * Scaling(scale);
    map.t = position;
    return map;
}

Affine3D Affine3D::operator*(const Affine3D& o) const
{
    Affine3D r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // The right-hand map's offset still has to pass through this whole map, translation included.
    r.t = Apply(o.t);
    return r;
}

Vector3 Affine3D::ApplyVector(Vector3 v) const
{
    return { m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
        m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z };
}

Vector3 Affine3D::Apply(Vector3 p) const { return ApplyVector(p) + t; }

float Affine3D::Determinant() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The limit is absolute and grows with the cube of a uniform scale: 0.001 gives 1e-9 and passes,
// 0.00001 gives 1e-15 and does not.
bool Affine3D::Invertible() const { return std::abs(Determinant()) > 1e-12f; }

Affine3D Affine3D::Inverse() const
{
    // The entries below are the transposed cofactors over the determinant, so a zero determinant
    // would fill the result with infinities or NaN.
    float det = Determinant();
    Affine3D r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    // Undoing p -> M p + t gives M⁻¹ q - M⁻¹ t, so the linear part has to be complete before the
    // offset is worked out.
    Vector3 moved = r.ApplyVector(t);
    r.t = { -moved.x, -moved.y, -moved.z };
    return r;
}

Vector3 Affine3D::AxisScale() const
{
    // Lengths have no sign, so a mirrored axis reads the same as an unmirrored one.
    auto column = [this](int j) { return std::sqrt(m[0][j] * m[0][j] + m[1][j] * m[1][j] + m[2][j] * m[2][j]); };
    return { column(0), column(1), column(2) };
}

Vector3 Affine3D::EulerAngles() const
{
    // R = Ry * Rx * Rz: row 1, column 2 holds -sin x; the rest follows from the cosines.
    Vector3 scale = AxisScale();
    // Divides each column by its length; a column scaled to zero reads as zeros instead of
    // dividing by zero.
    auto r = [&](int i, int j) { float s = j == 0 ? scale.x : j == 1 ? scale.y : scale.z; return s > 0 ? m[i][j] / s : 0.0f; };
    // Rounding can push the value slightly past 1, where asin would return NaN.
    float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Away from the poles cos x is positive and cancels out inside atan2. Within about a quarter
    // of a degree of 90 it is too small to divide out: x 90, y 50, z 20 then comes back as x 90, y
    // 30, z 0, the same rotation.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all in y.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0;
    }
    return { Wrap360(x / Radians), Wrap360(y / Radians), Wrap360(z / Radians) };
}

}

#pragma once

#include "engine/Math.h"
#include "engine/ui/Affine2D.h"

namespace engine {

// A 3D affine map: a 3x3 linear part (rows) and a translation. World objects compose
// these from position, Euler rotation (degrees, applied z, then x, then y) and scale.
struct Affine3D {
    float m[3][3] { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    Vector3 t;

    static Affine3D Translation(Vector3 offset);
    static Affine3D Scaling(Vector3 scale);
    static Affine3D Rotation(Vector3 eulerDegrees);
    // Translate, then rotate, then scale: how a child sits in its parent.
    static Affine3D TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);

    Affine3D operator*(const Affine3D& o) const;
    Vector3 Apply(Vector3 p) const;
    Vector3 ApplyVector(Vector3 v) const;
    float Determinant() const;
    bool Invertible() const;
    // Callers check Invertible first: a zero scale has no inverse.
    Affine3D Inverse() const;

    // The Euler angles (degrees, 0..360) of the rotation left when the axes' scale is divided out.
    Vector3 EulerAngles() const;
    // The length of each axis' image.
    Vector3 AxisScale() const;
    // The map seen from the front (x and y only), as the orthographic camera draws it.
    Affine2D XY() const { return { m[0][0], m[1][0], m[0][1], m[1][1], t.x, t.y }; }
};

}

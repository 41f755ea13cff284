/*
 * Takes the world point back through the inverse of the owner's transform, so a turned or scaled
 * box is tested as an upright rectangle.
 */
#include "engine/BoxCollider2D.h"

#include "engine/Transform.h"

#include <cmath>

namespace engine {

void BoxCollider2D::Awake() { Transform::Of(Owner()); }

bool BoxCollider2D::OverlapPoint(Vector2 world) const
{
    Affine2D map = Transform::Of(Owner())->LocalToWorld().XY();
    if (!map.Invertible())
        return false;   // seen edge-on
    Vector2 local = map.Inverse().Apply(world) - _offset;
    return std::abs(local.x) <= _size.x / 2 && std::abs(local.y) <= _size.y / 2;
}

}

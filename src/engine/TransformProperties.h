#pragma once

#include "engine/Transform.h"
#include "engine/Tween.h"

namespace engine {

// The 3D values of a world Transform that shaped motions drive, bound to its life:
//   Tweens::Jump(TransformProperties::LocalPosition(card), target, 2, 1, 0.3f)
struct TransformProperties final {
    static Vector3Property LocalPosition(Transform* transform);
    static Vector3Property Position(Transform* transform);
    static Vector3Property LocalEulerAngles(Transform* transform);
    static Vector3Property EulerAngles(Transform* transform);
    static Vector3Property LocalScale(Transform* transform);
};

}

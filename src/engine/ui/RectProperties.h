#pragma once

#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The 3D values of a RectTransform that shaped motions drive, bound to its life.
struct RectProperties final {
    static Vector3Property LocalPosition(RectTransform* rect);
    static Vector3Property Position(RectTransform* rect);
    static Vector3Property LocalEulerAngles(RectTransform* rect);
    static Vector3Property EulerAngles(RectTransform* rect);
    static Vector3Property LocalScale(RectTransform* rect);
};

}

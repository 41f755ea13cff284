#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

// One pointer's gesture as the handlers see it. The objects are valid during the call
// that receives this record.
struct PointerEventData {
    int pointerId { 0 };
    Vector2 position;
    Vector2 delta;           // movement since the previous event of this gesture
    Vector2 pressPosition;
    GameObject* pointerCurrentRaycast { nullptr };   // topmost object under the pointer
    GameObject* pointerPress { nullptr };            // the object that took the press
    GameObject* pointerDrag { nullptr };             // the object that takes the drag
    bool dragging { false };
    bool eligibleForClick { false };
    // A drag begins once the pointer moves this far from the press (pixels); an
    // IInitializePotentialDragHandler may switch it off.
    bool useDragThreshold { true };
    Vector2 scrollDelta;
};

}

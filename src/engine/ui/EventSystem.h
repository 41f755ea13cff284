#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/PointerEventData.h"

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {


// Routes pointer input to the UI and the world. The window (or a test) reports presses,
// moves and releases in screen pixels (y upwards); the event system hit-tests the
// canvases in drawing order, then the world's colliders under the main camera, and
// sends press, drag (begin, drag, end), drop, release, click, enter and exit to the
// handlers. Layouts are brought up to date before each hit test.
class EventSystem final {
public:
    static void PointerDown(Vector2 position, int pointerId = 0);
    static void PointerMove(Vector2 position, int pointerId = 0);
    static void PointerUp(Vector2 position, int pointerId = 0);
    // A pointer that moves without being pressed (a mouse): only enter and exit.
    static void PointerHover(Vector2 position);
    static void Scroll(Vector2 position, Vector2 delta);

    // The topmost object under a point that accepts raycasts, or none: a world collider
    // that receives over the canvas, else a canvas element, else the top world collider.
    static GameObject* RaycastTop(Vector2 position);
    static std::vector<GameObject*> RaycastAll(Vector2 position);
    // Whether the given (or any) pointer is pressed over a UI object.
    static bool IsPointerOverGameObject(int pointerId = 0);
    static bool IsPointerDown(int pointerId = 0);
    // How many pointers are pressed now (fingers on the screen).
    static int TouchCount() { return int(_gestures.size()); }

    // The selected object (the input field being typed into, the button last pressed).
    static GameObject* CurrentSelected();
    static void SetSelected(GameObject* object);

    static float DragThreshold() { return _dragThreshold; }
    static void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Forgets every gesture and the selection; for tests.
    static void Reset();

    // The nearest object from `start` upwards with an active, enabled component of type I.
    template <class I>
    static GameObject* HandlerOf(GameObject* start);
    // Calls every active, enabled component of type I on `object`; false when there is none.
    // A handler that throws is logged and the others still run.
    template <class I>
    static bool Execute(GameObject* object, const std::function<void(I&)>& call);

private:
    struct Gesture {
        PointerEventData data;
        Handle<GameObject> press;
        Handle<GameObject> drag;
        Handle<GameObject> over;
        Handle<GameObject> entered;
    };
    static PointerEventData& Refresh(Gesture& gesture);
    static void MoveOver(Gesture& gesture, GameObject* over);
    static void LogHandlerError(const Component& component, const std::exception& error);
    static std::vector<Component*> ComponentsOf(GameObject* object);

    static inline std::map<int, Gesture> _gestures;
    static inline Handle<GameObject> _selected;
    static inline Gesture _hover;
    static inline float _dragThreshold { 10 };
};

template <class I>
GameObject* EventSystem::HandlerOf(GameObject* start)
{
    for (GameObject* node = start; node; node = node->Parent())
        for (Component* component : ComponentsOf(node))
            if (dynamic_cast<I*>(component))
                return node;
    return nullptr;
}

template <class I>
bool EventSystem::Execute(GameObject* object, const std::function<void(I&)>& call)
{
    if (!object)
        return false;
    bool any = false;
    for (Component* component : ComponentsOf(object)) {
        auto* handler = dynamic_cast<I*>(component);
        if (!handler || !component->IsActiveAndEnabled())
            continue;
        any = true;
        try {
            call(*handler);
        } catch (const std::exception& error) {
            LogHandlerError(*component, error);
        }
    }
    return any;
}

}


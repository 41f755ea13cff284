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


// Routes pointer input to the UI. The window (or a test) reports presses, moves and
// releases in screen pixels (y upwards); the event system hit-tests the canvases in
// drawing order and sends press, drag (begin, drag, end), drop, release and click to
// the handlers. Layouts are brought up to date before each hit test.
class EventSystem final {
public:
    static void PointerDown(Vector2 position, int pointerId = 0);
    static void PointerMove(Vector2 position, int pointerId = 0);
    static void PointerUp(Vector2 position, int pointerId = 0);
    static void Scroll(Vector2 position, Vector2 delta);

    // The topmost object under a point that accepts raycasts, or none.
    static GameObject* RaycastTop(Vector2 position);
    static std::vector<GameObject*> RaycastAll(Vector2 position);
    // Whether the given (or any) pointer is pressed over a UI object.
    static bool IsPointerOverGameObject(int pointerId = 0);
    static bool IsPointerDown(int pointerId = 0);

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
    };
    static PointerEventData& Refresh(Gesture& gesture);
    static void LogHandlerError(const Component& component, const std::exception& error);
    static std::vector<Component*> ComponentsOf(GameObject* object);

    static inline std::map<int, Gesture> _gestures;
    static inline Handle<GameObject> _selected;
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


/*
 * Turns pointer reports into calls on handler interfaces. A press, move, release, hover or scroll
 * hit-tests for the topmost object, then HandlerOf climbs from it to the nearest object with the
 * wanted interface and Execute calls that object's components. PointerDown creates the gesture for
 * a pointer id, PointerMove updates it and PointerUp removes it, so a move or release without a
 * press is dropped. One hover record serves all pointers. Handlers may change the scene, so
 * objects are kept in handles between steps.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Debug.h"
#include "engine/WorldScene.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiTree.h"

namespace engine {

// Returns a separate list, so Execute does not loop over the object's own components while
// handlers run; it asks IsActiveAndEnabled again because an earlier handler may have disabled a
// later one. An inactive object gives an empty list, which makes HandlerOf go on to its parent.
std::vector<Component*> EventSystem::ComponentsOf(GameObject* object)
{
    std::vector<Component*> active;
    if (!object || !object->ActiveInHierarchy())
        return active;
    for (Component* component : object->GetComponents<Component>())
        if (component->IsActiveAndEnabled())
            active.push_back(component);
    return active;
}

void EventSystem::LogHandlerError(const Component& component, const std::exception& error)
{
    Debug::LogException(error, "Pointer handler " + component.TypeName() + " on " + component.Owner()->Name());
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 position)
{
    // Pending layouts must be applied first, or elements would be hit where they used to be.
    LayoutRebuilder::RebuildAll();
    std::vector<GameObject*> objects;
    for (Graphic* graphic : UiTree::RaycastAll(position))
        objects.push_back(graphic->Owner());
    return objects;
}

GameObject* EventSystem::RaycastTop(Vector2 position)
{
    if (GameObject* world = WorldScene::TopObjectAt(position, true))
        return world;
    auto hits = RaycastAll(position);
    // Taking front() relies on RaycastAll listing the topmost graphic first.
    return hits.empty() ? WorldScene::TopObjectAt(position, false) : hits.front();
}

// Exit to the object the pointer leaves, enter to the one it comes over; the hover
// follows the last pointer that moved.
void EventSystem::MoveOver(Gesture& gesture, GameObject* over)
{
    // Stored before the early return below, because the drop target and pointerCurrentRaycast need
    // it even when the hover stays the same.
    gesture.over = over;
    GameObject* target = HandlerOf<IPointerEnterHandler>(over);
    // An object that only handles exit is tracked too, or it would never be told that the pointer
    // left.
    if (!target)
        target = HandlerOf<IPointerExitHandler>(over);
    GameObject* entered = _hover.entered.Get();
    if (entered == target)
        return;
    // The hover is updated before any handler runs, so a handler that causes another MoveOver
    // compares against the new target.
    _hover.entered = target;
    _hover.data = gesture.data;
    if (entered)
        Execute<IPointerExitHandler>(entered, [&](IPointerExitHandler& h) { h.OnPointerExit(Refresh(_hover)); });
    // The exit handler may have changed the hover; enter is sent only if this target still holds
    // it.
    if (target && _hover.entered.Get() == target)
        Execute<IPointerEnterHandler>(target, [&](IPointerEnterHandler& h) { h.OnPointerEnter(Refresh(_hover)); });
}

// Copies the handles into the event data just before each handler is called, so a second component
// sees what the first one changed. It returns the gesture's own data, not a copy: a handler that
// clears useDragThreshold or eligibleForClick changes how the rest of the gesture runs.
PointerEventData& EventSystem::Refresh(Gesture& gesture)
{
    gesture.data.pointerPress = gesture.press.Get();
    gesture.data.pointerDrag = gesture.drag.Get();
    gesture.data.pointerCurrentRaycast = gesture.over.Get();
    return gesture.data;
}

void EventSystem::PointerDown(Vector2 position, int pointerId)
{
    // A second press with the same id starts afresh; the old gesture gets no release or end of
    // drag.
    _gestures.erase(pointerId);
    Gesture& gesture = _gestures[pointerId];
    gesture.data = {};
    gesture.data.pointerId = pointerId;
    gesture.data.position = gesture.data.pressPosition = position;
    gesture.data.eligibleForClick = true;
    GameObject* over = RaycastTop(position);
    MoveOver(gesture, over);

    // Pressing anything that cannot take the selection clears it (ends typing).
    GameObject* selectable = HandlerOf<ISelectHandler>(over);
    // Nothing is selected here: a component selects itself, as InputField does when clicked.
    // Pressing the object already selected keeps it, so tapping the field being edited does not
    // end the edit.
    if (selectable != CurrentSelected())
        SetSelected(nullptr);

    GameObject* press = HandlerOf<IPointerDownHandler>(over);
    if (press) {
        gesture.press = press;
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(Refresh(gesture)); });
    } else {
        // An object that only handles clicks counts as pressed too, since PointerUp clicks nothing
        // but the object held in press.
        gesture.press = HandlerOf<IPointerClickHandler>(over);
    }
    // IDragHandler alone decides who takes the drag; the other drag interfaces are called only on
    // that object.
    if (GameObject* drag = HandlerOf<IDragHandler>(over)) {
        gesture.drag = drag;
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(Refresh(gesture)); });
    }
}

void EventSystem::PointerMove(Vector2 position, int pointerId)
{
    auto found = _gestures.find(pointerId);
    if (found == _gestures.end())
        return;
    Gesture& gesture = found->second;
    // Must come before position is overwritten, as it measures the step since the last report.
    gesture.data.delta = position - gesture.data.position;
    gesture.data.position = position;
    MoveOver(gesture, RaycastTop(position));
    GameObject* drag = gesture.drag.Get();
    if (!drag)
        return;

    if (!gesture.data.dragging) {
        // Measured from the press, not the last move, so slow movement adds up. With a threshold
        // of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10 and starts the
        // drag.
        float moved = (position - gesture.data.pressPosition).Magnitude();
        if (gesture.data.useDragThreshold && moved < _dragThreshold)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(Refresh(gesture)); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        gesture.data.dragging = true;
    }
    // A drag taken by another object than the pressed one cancels the press and its click.
    if (GameObject* press = gesture.press.Get(); press && press != drag) {
        // Sent before press is reset, so the handler still finds itself in pointerPress.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(Refresh(gesture)); });
        gesture.data.eligibleForClick = false;
        gesture.press.Reset();
    }
    // Fetched again because the handlers above may have removed the dragged object.
    if (GameObject* still = gesture.drag.Get())
        Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(Refresh(gesture)); });
}

void EventSystem::PointerUp(Vector2 position, int pointerId)
{
    auto found = _gestures.find(pointerId);
    if (found == _gestures.end())
        return;
    // Taken out of the map before any handler runs, so IsPointerDown and TouchCount no longer
    // count this pointer and a handler can start or reset gestures without disturbing this one.
    Gesture gesture = std::move(found->second);
    _gestures.erase(found);
    gesture.data.delta = position - gesture.data.position;
    gesture.data.position = position;
    GameObject* over = RaycastTop(position);
    MoveOver(gesture, over);

    if (GameObject* press = gesture.press.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(Refresh(gesture)); });
        // The release comes first and can still call off the click through eligibleForClick.
        if (gesture.data.eligibleForClick && press == HandlerOf<IPointerClickHandler>(over))
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(Refresh(gesture)); });
    }
    if (gesture.data.dragging) {
        // The drop is sent before the end of the drag, so OnEndDrag can act on its outcome.
        if (GameObject* drop = HandlerOf<IDropHandler>(gesture.over.Get()))
            Execute<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(Refresh(gesture)); });
        if (GameObject* drag = gesture.drag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(Refresh(gesture)); });
    }
}

void EventSystem::PointerHover(Vector2 position)
{
    if (IsPointerDown())
        return;   // a pressed pointer's moves come as PointerMove
    Gesture gesture;
    gesture.data.position = position;
    MoveOver(gesture, RaycastTop(position));
}

void EventSystem::Scroll(Vector2 position, Vector2 delta)
{
    Gesture gesture;
    gesture.data.position = position;
    gesture.data.scrollDelta = delta;
    // Set directly instead of through MoveOver, so scrolling sends no enter or exit.
    gesture.over = RaycastTop(position);
    if (GameObject* target = HandlerOf<IScrollHandler>(gesture.over.Get()))
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(Refresh(gesture)); });
}

bool EventSystem::IsPointerDown(int pointerId)
{
    return _gestures.contains(pointerId);
}

bool EventSystem::IsPointerOverGameObject(int pointerId)
{
    auto found = _gestures.find(pointerId);
    return found != _gestures.end() && RaycastTop(found->second.data.position) != nullptr;
}

GameObject* EventSystem::CurrentSelected()
{
    return _selected.Get();
}

void EventSystem::SetSelected(GameObject* object)
{
    GameObject* previous = _selected.Get();
    if (previous == object)
        return;
    // Changed before the calls, so handlers asking for CurrentSelected get the new object;
    // selecting it again returns early.
    _selected = object;
    if (previous)
        Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object)
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Reset()
{
    // No handler is told: pressed, hovered and selected objects get no release, exit or deselect.
    // The drag threshold is kept.
    _gestures.clear();
    _selected.Reset();
    _hover = {};
}

}

/*
 * Turns object names and world positions into pointer events on the engine's event system. A name
 * is resolved by a depth-first search of the object tree and becomes the centre of the object's
 * rectangle; a world position is projected through the main camera. Taps press and release at
 * once, while drags step a manual clock after each move, so that frames run during the gesture.
 */
#include "support/UiInput.h"

#include "engine/Camera.h"
#include "engine/ManualClock.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

engine::GameObject* Search(engine::GameObject* object, std::string_view name, bool activeOnly)
{
    // In the active-only pass an inactive object hides its whole subtree, so an active child
    // beneath it turns up only in the second pass.
    if (activeOnly && !object->ActiveSelf())
        return nullptr;
    if (object->Name() == name)
        return object;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        if (auto* found = Search(object->Child(i), name, activeOnly))
            return found;
    return nullptr;
}

}

engine::GameObject* FindObject(std::string_view name)
{
    auto roots = engine::World::Get().Roots();
    // The active pass covers all roots first: an active match under the last root wins over an
    // inactive one under the first.
    for (bool activeOnly : { true, false })
        for (auto* root : roots)
            if (auto* found = Search(root, name, activeOnly))
                return found;
    return nullptr;
}

engine::GameObject* FindObject(engine::GameObject* within, std::string_view name)
{
    // The search starts at the children, so `within` itself never matches, and its own active
    // state is not looked at.
    for (bool activeOnly : { true, false })
        for (size_t i = 0; i < within->ChildCount(); ++i)
            if (auto* found = Search(within->Child(i), name, activeOnly))
                return found;
    return nullptr;
}

engine::Vector2 ScreenCenterOf(const engine::GameObject* object)
{
    auto* rect = object->GetComponent<engine::RectTransform>();
    return rect ? rect->WorldRect().Center() : engine::Vector2 {};
}

void TapAt(engine::Vector2 point)
{
    engine::EventSystem::PointerDown(point);
    engine::EventSystem::PointerUp(point);
}

bool Tap(std::string_view objectName)
{
    auto* object = FindObject(objectName);
    // FindObject falls back to inactive objects, so a result alone does not mean that it can be
    // tapped.
    if (!object || !object->ActiveInHierarchy()) {
        ADD_FAILURE() << "No active object named '" << objectName << "' to tap";
        return false;
    }
    TapAt(ScreenCenterOf(object));
    return true;
}

bool Tap(engine::GameObject* within, std::string_view objectName)
{
    auto* object = FindObject(within, objectName);
    if (!object || !object->ActiveInHierarchy())
        return false;
    TapAt(ScreenCenterOf(object));
    return true;
}

void Drag(engine::Vector2 from, engine::Vector2 to, int frames)
{
    engine::ManualClock clock;
    engine::EventSystem::PointerDown(from);
    // Zero or negative counts become one step, which also keeps the division below from dividing
    // by zero.
    frames = frames < 1 ? 1 : frames;
    for (int i = 1; i <= frames; ++i) {
        // Steps count from 1 because the press already covers the start: from 0 to 100 in 4 frames
        // gives 25, 50, 75 and 100.
        engine::EventSystem::PointerMove(engine::Vector2::Lerp(from, to, float(i) / float(frames)));
        clock.Step();
    }
    engine::EventSystem::PointerUp(to);
}

bool Drag(std::string_view objectName, engine::Vector2 to, int frames)
{
    auto* object = FindObject(objectName);
    if (!object || !object->ActiveInHierarchy()) {
        ADD_FAILURE() << "No active object named '" << objectName << "' to drag";
        return false;
    }
    Drag(ScreenCenterOf(object), to, frames);
    return true;
}

engine::Vector2 ScreenPointOfWorld(engine::Vector3 world)
{
    auto* camera = engine::Camera::Main();
    if (!camera) {
        // ADD_FAILURE does not stop the test, so the gesture goes on at a default point.
        ADD_FAILURE() << "No main camera for a world-space pointer";
        return {};
    }
    return camera->WorldToScreenPoint(world).XY();
}

void PressAtWorld(engine::Vector3 world) { engine::EventSystem::PointerDown(ScreenPointOfWorld(world)); }

void ReleaseAtWorld(engine::Vector3 world) { engine::EventSystem::PointerUp(ScreenPointOfWorld(world)); }

void TapAtWorld(engine::Vector3 world) { TapAt(ScreenPointOfWorld(world)); }

void DragAlongWorldPath(const std::vector<engine::Vector3>& path, int framesPerLeg)
{
    if (path.empty())
        return;
    engine::ManualClock clock;
    PressAtWorld(path.front());
    framesPerLeg = framesPerLeg < 1 ? 1 : framesPerLeg;
    // A path of one point has no legs and amounts to a tap; three points at 30 frames per leg take
    // 60 frames.
    for (size_t leg = 1; leg < path.size(); ++leg)
        for (int i = 1; i <= framesPerLeg; ++i) {
            float t = float(i) / float(framesPerLeg);
            // The point is interpolated in the world and projected anew at each step, so it
            // follows a camera that moves during the drag.
            engine::EventSystem::PointerMove(ScreenPointOfWorld(path[leg - 1] + (path[leg] - path[leg - 1]) * t));
            clock.Step();
        }
    ReleaseAtWorld(path.back());
}

}

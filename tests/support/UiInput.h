#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string_view>
#include <vector>

namespace qb::test {

// The first object of that name, active ones before inactive ones, searching every root.
engine::GameObject* FindObject(std::string_view name);
// The same among the object's own children and theirs.
engine::GameObject* FindObject(engine::GameObject* within, std::string_view name);
// The centre of an object's rectangle on the screen.
engine::Vector2 ScreenCenterOf(const engine::GameObject* object);

// A press and a release at one screen point, with no frame in between.
void TapAt(engine::Vector2 point);
// Taps the centre of the named object; fails the test when there is no such active object.
// Whatever lies on top at that point takes the tap, as a finger would.
bool Tap(std::string_view objectName);
// Taps the centre of the active object of that name under `within`; false when there is none.
bool Tap(engine::GameObject* within, std::string_view objectName);

// Presses at `from`, moves to `to` in `frames` equal steps with one frame stepped after
// each, and releases at `to`.
void Drag(engine::Vector2 from, engine::Vector2 to, int frames);
bool Drag(std::string_view objectName, engine::Vector2 to, int frames);

// World-space input through the main camera (the test fails without one).
engine::Vector2 ScreenPointOfWorld(engine::Vector3 world);
void PressAtWorld(engine::Vector3 world);
void ReleaseAtWorld(engine::Vector3 world);
void TapAtWorld(engine::Vector3 world);
// Presses at the first point, moves along each leg in `framesPerLeg` equal steps with
// one frame stepped after each, and releases at the last point.
void DragAlongWorldPath(const std::vector<engine::Vector3>& path, int framesPerLeg);

}

#pragma once

namespace engine {
class GameObject;
}

namespace qb {

inline constexpr const char* FirstSceneName = "Main";

// Builds the objects of the first scene: the canvases and the screens under them.
void BuildFirstScene();

// A root canvas whose screens are laid out in units of a 1920x1080 screen and scaled onto
// the window, whatever its size.
engine::GameObject* MakeScreenCanvas(const char* name, int sortingOrder);

}

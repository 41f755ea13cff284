#pragma once

namespace qb {

inline constexpr const char* FirstSceneName = "Main";

// Builds the objects of the first scene: the canvases and the screens under them.
void BuildFirstScene();

}

#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}

namespace qb {

// The economy's modal frame: a screen root over a dimmed backdrop with a gold-framed felt
// panel in the middle, both brought in and out by the root's PanelAnimation.
struct EconomyDialog {
    engine::GameObject* root;
    engine::RectTransform* panel;
};

EconomyDialog BuildEconomyDialog(engine::GameObject* canvas, const char* name, engine::Vector2 size, float frameWidth);

}

#pragma once

#include "engine/Component.h"

namespace engine {

// Clips drawing and pointer hits of everything below it to its own rectangle
// (a scroll view's viewport).
class RectMask2D final : public Component {};

}

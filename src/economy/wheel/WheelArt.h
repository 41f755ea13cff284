#pragma once

#include "engine/Sprite.h"

#include <memory>

namespace qb {

// The wheel's pictures, drawn by code: the face with its eight coloured slots, slot i
// centred 45 * i degrees counter-clockwise from the top, and the pointer above it. The
// pointer and the lights, alike on every wheel, are drawn once for all the wheels shown.
class WheelArt final {
public:
    static constexpr int FaceSize = 640;
    static constexpr int SlotCount = 8;

    static std::shared_ptr<const engine::Sprite> Face(bool mega);
    static std::shared_ptr<const engine::Sprite> Pointer();
    // A ring of bulbs around the face; the second set sits between the first's bulbs.
    static std::shared_ptr<const engine::Sprite> Lights(bool secondSet);
};

}

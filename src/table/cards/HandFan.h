#pragma once

#include "engine/Math.h"

#include <vector>

namespace qb {

// The hand's fan: for every card count from 1 to the largest, where each slot stands and
// how it is turned. Neighbouring slots always differ by maxRotation / maxCards degrees, so
// a fuller hand fans wider; slot 0 is the leftmost and x grows with the slot index.
class HandFan final {
public:
    HandFan(int maxCards, float maxRotation, engine::Vector3 origin, engine::Vector3 offset);

    int MaxCards() const { return _maxCards; }
    // Whether a layout of this many cards exists.
    bool HasLayout(int count) const { return count >= 1 && count <= _maxCards; }
    // Both need HasLayout(count) and 0 <= slot < count.
    engine::Vector3 Position(int count, int slot) const { return _positions[Index(count, slot)]; }
    // Euler angles in degrees: a turn about z only.
    engine::Vector3 Rotation(int count, int slot) const { return _rotations[Index(count, slot)]; }

    // The slot a card dropped at world x lands in, among `count` entries: the first slot
    // whose x is strictly greater, else the last; count - 1 when there is no layout for
    // the count (so -1 for none).
    int DropSlot(int count, float x) const;

    // The z angle of a slot before it is turned into a rotation.
    static float SlotAngle(int slot, int count, int maxCards, float maxRotation);

private:
    static size_t Index(int count, int slot) { return size_t(count) * size_t(count - 1) / 2 + size_t(slot); }

    int _maxCards;
    // Every count's slots one after another: count 1, then the two of count 2, ...
    std::vector<engine::Vector3> _positions;
    std::vector<engine::Vector3> _rotations;
};

}

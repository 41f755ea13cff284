/*
 * Computes each slot's place and tilt once, by turning the origin point about z and then adding
 * the offset, so that later lookups and the drop search only read the stored tables.
 */
#include "table/cards/HandFan.h"

#include <cmath>
#include <numbers>

namespace qb {

HandFan::HandFan(int maxCards, float maxRotation, engine::Vector3 origin, engine::Vector3 offset)
    : _maxCards(maxCards < 0 ? 0 : maxCards)
{
    // The index just past the last layout equals the total number of slots: for 10 cards, 11 * 10
    // / 2 = 55.
    const size_t slots = Index(_maxCards + 1, 0);
    _positions.reserve(slots);
    _rotations.reserve(slots);
    for (int count = 1; count <= _maxCards; ++count)
        for (int slot = 0; slot < count; ++slot) {
            const float angle = SlotAngle(slot, count, _maxCards, maxRotation);
            const float radians = angle * std::numbers::pi_v<float> / 180.0f;
            const float cos = std::cos(radians);
            const float sin = std::sin(radians);
            _rotations.push_back({ 0, 0, angle });
            _positions.push_back({ origin.x * cos - origin.y * sin + offset.x, origin.x * sin + origin.y * cos + offset.y,
                origin.z + offset.z });
        }
}

float HandFan::SlotAngle(int slot, int count, int maxCards, float maxRotation)
{
    const float fromCentre = float(slot) - float(count - 1) / 2.0f;
    // With 3 cards, maxCards 10 and maxRotation 20, slots 0, 1 and 2 get 2, 0 and -2 degrees.
    return -(fromCentre / float(maxCards)) * maxRotation;
}

int HandFan::DropSlot(int count, float x) const
{
    if (!HasLayout(count))
        return count - 1;
    for (int slot = 0; slot < count; ++slot)
        if (Position(count, slot).x > x)
            return slot;
    return count - 1;
}

}

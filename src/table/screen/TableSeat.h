#pragma once

#include "engine/Math.h"
#include "ui/IStartable.h"

#include <cstdint>

namespace qb {

class Player;

// What the table page asks of a seat widget: whom it shows, the scores, and whether it
// is the seat to move (turn timer shown), waiting (dimmed) or neither. The seat avatar
// derives from it; the table page holds the two seats through this base.
class TableSeat : public IStartable {
public:
    // Empties the seat: no player, no timer, no dimming.
    virtual void Reset() = 0;
    virtual void SetPlayer(const Player& player) = 0;
    // The id of the player shown, 0 for none.
    virtual int32_t PlayerId() const = 0;
    virtual void UpdateScore(int32_t points) = 0;
    virtual void UpdateTargetScore(int32_t targetScore) = 0;
    // The points a won hand brings, added to the shown score.
    virtual void AddPoints(int32_t value) = 0;
    // Where the points label sits relative to the seat, for points flying to it.
    virtual engine::Vector3 PointOffset() const = 0;
    // No turn timer; dimmed (faded in) when dim is set, else at full brightness at once.
    virtual void Inactive(bool dim) = 0;
    // The seat to move: turn timer shown, dimming faded out.
    virtual void Active() = 0;
};

}

#pragma once

#include "engine/Event.h"

namespace qb {

class Deadwood;
class DiscardArea;
class Hand;
struct TableWorld;

// The player's side of the table's world: the hand under its anchor, the discard pile on
// its place and the world deadwood counter beside the fan.
struct TableHand {
    Hand* hand { nullptr };
    DiscardArea* discard { nullptr };
    Deadwood* deadwood { nullptr };
};

// Puts the hand, the discard pile and the counter on a table world; the hand's fan is
// centred on the world's hand anchor.
TableHand AddHandAndPiles(const TableWorld& world);

}

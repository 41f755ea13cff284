#pragma once

#include <cstdint>

namespace qb {

// Where a card's drag began.
enum class DragSource : int32_t { Deck = 0, Discard = 1, Hand = 2 };

}

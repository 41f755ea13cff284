#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "table/model/CardData.h"

#include <vector>

namespace qb {

class Card;

// The signed-in player's hand on the table.
class Hand final : public engine::Component {
public:
    static inline engine::Event<> OnDealingStarted;
    static inline engine::Event<> OnDealingCompleted;
    static inline engine::Event<const std::vector<Card*>&> OnRepositionComplete;

    // Deadwood order of the hand: rank ascending, then suit number.
    static bool SortDeadwood(const CardData& a, const CardData& b);
    // Sorts the deadwood in place and puts same-suit neighbours side by side.
    static void OptimizeDeadwood(std::vector<CardData>& deadwood);
};

}

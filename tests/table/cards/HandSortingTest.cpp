/*
 * Feeds small hands to Hand::OptimizeDeadwood, which reorders the list in place, and compares the
 * resulting ids with a written-out order. Cards go by rank, and among equal ranks the one that
 * shares a suit with a card of the neighbouring rank is placed beside it.
 */
#include "table/cards/Hand.h"

#include <gtest/gtest.h>

#include <vector>

namespace qb::test {
namespace {

// Card ids: hearts 0-12, spades 13-25, diamonds 26-38, clubs 39-51 (ace first).
constexpr int Hearts(int rank) { return rank - 1; }
// Ranks run from 1, the ace, to 13: Spades(9) is 13 + 9 - 1 = 21.
constexpr int Spades(int rank) { return 13 + rank - 1; }
constexpr int Diamonds(int rank) { return 26 + rank - 1; }
constexpr int Clubs(int rank) { return 39 + rank - 1; }

struct DeadwoodCase {
    const char* name;
    std::vector<int> given;
    std::vector<int> ordered;
};

class DeadwoodOrder : public testing::TestWithParam<DeadwoodCase> {};

TEST_P(DeadwoodOrder, SortsByRankAndKeepsSameSuitNeighboursTogether)
{
    std::vector<CardData> cards;
    for (int id : GetParam().given)
        cards.emplace_back(id);
    Hand::OptimizeDeadwood(cards);
    std::vector<int> ids;
    for (const auto& card : cards)
        ids.push_back(card.Id());
    EXPECT_EQ(ids, GetParam().ordered);
}

// Clubs(9) is id 47 and Spades(9) is 21, yet clubs come first, so equal ranks are not ordered by
// id. In the second row diamonds lead so that the two clubs touch.
INSTANTIATE_TEST_SUITE_P(Examples, DeadwoodOrder,
    testing::Values(DeadwoodCase { "RankThenSuit", { Spades(9), Hearts(2), Clubs(9) }, { Hearts(2), Clubs(9), Spades(9) } },
        DeadwoodCase { "PairBeforeTheNeighbour", { Clubs(5), Diamonds(5), Clubs(6) }, { Diamonds(5), Clubs(5), Clubs(6) } },
        DeadwoodCase { "NeighbourBeforeThePair", { Hearts(4), Clubs(5), Hearts(5) }, { Hearts(4), Hearts(5), Clubs(5) } },
        DeadwoodCase { "TwoCardsOnlySorted", { Spades(13), Clubs(1) }, { Clubs(1), Spades(13) } },
        DeadwoodCase { "NothingToMend", { Hearts(2), Spades(7), Clubs(11) }, { Hearts(2), Spades(7), Clubs(11) } },
        DeadwoodCase { "Empty", {}, {} }),
    [](const testing::TestParamInfo<DeadwoodCase>& info) { return std::string(info.param.name); });

}
}

// Compares the solver with a plain exhaustive search over every packing of valid melds.

#include "table/model/SortingHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

using qb::CardData;

constexpr int Unreachable = 1 << 20;

int Rank(int id) { return id % 13 + 1; }
int Value(int id) { return id > 51 ? 15 : std::min(Rank(id), 10); }

// Jokers wild; a set is three or four cards of one rank, a run three or more cards of one
// suit whose ranks fit between ace and king once the jokers fill the gaps.
bool IsValidMeld(const std::vector<int>& cards)
{
    if (cards.size() < 3)
        return false;
    std::vector<int> numbers;
    for (int id : cards)
        if (id <= 51)
            numbers.push_back(id);
    if (numbers.empty())
        return false;
    int jokers = static_cast<int>(cards.size() - numbers.size());
    bool oneRank = std::all_of(numbers.begin(), numbers.end(), [&](int id) { return Rank(id) == Rank(numbers[0]); });
    if (oneRank && cards.size() <= 4)
        return true;
    bool oneSuit = std::all_of(numbers.begin(), numbers.end(), [&](int id) { return id / 13 == numbers[0] / 13; });
    if (!oneSuit || cards.size() > 13)
        return false;
    std::vector<int> ranks;
    for (int id : numbers)
        ranks.push_back(Rank(id));
    std::sort(ranks.begin(), ranks.end());
    if (std::adjacent_find(ranks.begin(), ranks.end()) != ranks.end())
        return false;
    int gaps = ranks.back() - ranks.front() + 1 - static_cast<int>(ranks.size());
    return gaps <= jokers;
}


// Validity of one subset of the hand, without building lists: the reference must stay
// cheap enough to run on many hands under the sanitizers.
bool IsValidSubset(const std::vector<int>& hand, int subset)
{
    int size = 0;
    int jokers = 0;
    int first = -1;
    bool oneRank = true;
    bool oneSuit = true;
    int low = 14;
    int high = 0;
    for (size_t i = 0; i < hand.size(); ++i) {
        if ((subset & (1 << i)) == 0)
            continue;
        ++size;
        int id = hand[i];
        if (id > 51) {
            ++jokers;
            continue;
        }
        if (first < 0)
            first = id;
        oneRank = oneRank && Rank(id) == Rank(first);
        oneSuit = oneSuit && id / 13 == first / 13;
        low = std::min(low, Rank(id));
        high = std::max(high, Rank(id));
    }
    if (size < 3 || first < 0)
        return false;
    if (oneRank && size <= 4)
        return true;
    return oneSuit && size <= 13 && high - low + 1 - (size - jokers) <= jokers;
}

// The least deadwood sum of any arrangement whose deadwood cards are each worth at most
// the cap; Unreachable when none is.
int LeastSum(const std::vector<int>& hand, int cap = 15)
{
    int n = static_cast<int>(hand.size());
    int full = (1 << n) - 1;
    std::vector<std::vector<int>> meldsByLowest(static_cast<size_t>(n));
    for (int subset = 1; subset <= full; ++subset)
        if (IsValidSubset(hand, subset))
            meldsByLowest[static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(subset)))].push_back(subset);
    // For every set of cards still to place: the least sum it leaves.
    std::vector<int> best(static_cast<size_t>(full) + 1, Unreachable);
    best[0] = 0;
    for (int remaining = 1; remaining <= full; ++remaining) {
        int low = __builtin_ctz(static_cast<unsigned>(remaining));
        int value = Value(hand[static_cast<size_t>(low)]);
        int here = value <= cap ? std::min(best[static_cast<size_t>(remaining & ~(1 << low))] + value, Unreachable) : Unreachable;
        for (int meld : meldsByLowest[static_cast<size_t>(low)])
            if ((meld & remaining) == meld)
                here = std::min(here, best[static_cast<size_t>(remaining & ~meld)]);
        best[static_cast<size_t>(remaining)] = here;
    }
    return best[static_cast<size_t>(full)];
}

// The least deadwood an eleven-card hand keeps after throwing its highest deadwood card:
// nothing when every card melds; else, over each card as the one thrown, the least sum of
// the other ten with no deadwood card worth more than it.
int LeastAfterDiscard(const std::vector<int>& hand)
{
    if (LeastSum(hand, 0) == 0)
        return 0;
    int least = Unreachable;
    for (size_t thrown = 0; thrown < hand.size(); ++thrown) {
        auto rest = hand;
        rest.erase(rest.begin() + static_cast<long>(thrown));
        least = std::min(least, LeastSum(rest, Value(hand[thrown])));
    }
    return least;
}

// Random hands, half of them drawn from a few neighbouring ranks so that melds overlap a lot.
std::vector<int> DrawHand(std::mt19937& random, int size, int jokers)
{
    std::vector<int> deck;
    if (random() % 2 == 0) {
        for (int id = 0; id < 52; ++id)
            deck.push_back(id);
    } else {
        int low = static_cast<int>(random() % 9);
        int width = 3 + static_cast<int>(random() % 3);
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = low; rank < low + width; ++rank)
                deck.push_back(suit * 13 + rank);
    }
    std::shuffle(deck.begin(), deck.end(), random);
    std::vector<int> hand(deck.begin(), deck.begin() + (size - jokers));
    if (jokers == 2) {
        hand.push_back(52);
        hand.push_back(53);
    } else if (jokers == 1) {
        hand.push_back(random() % 2 == 0 ? 52 : 53);
    }
    std::shuffle(hand.begin(), hand.end(), random);
    return hand;
}

class SortingReferenceTest : public testing::TestWithParam<int> {};

TEST_P(SortingReferenceTest, MatchesTheExhaustiveSearch)
{
    const int jokers = GetParam();
    std::mt19937 random(20240611u + static_cast<unsigned>(jokers));
    qb::SortingHelper helper;
    for (int round = 0; round < 3400; ++round) {
        auto hand = DrawHand(random, round % 2 == 0 ? 10 : 11, jokers);
        std::vector<CardData> cards(hand.begin(), hand.end());
        auto result = helper.Sort(cards, false);
        if (hand.size() == 11) {
            int highest = 0;
            for (const auto& card : result.deadwoodCards)
                highest = std::max(highest, card.Sum());
            const int expected = LeastAfterDiscard(hand);
            ASSERT_EQ(result.deadwood - highest, expected) << testing::PrintToString(hand);
            ASSERT_EQ(helper.GinFound(), expected == 0) << testing::PrintToString(hand);
        } else {
            ASSERT_EQ(result.deadwood, LeastSum(hand)) << testing::PrintToString(hand);
        }

        // What the solver reports is a real arrangement of this very hand.
        std::vector<int> placed;
        for (const auto& group : result.bestResults) {
            std::vector<int> meld;
            for (const auto& card : group.Cards)
                meld.push_back(card.Id());
            ASSERT_TRUE(IsValidMeld(meld)) << testing::PrintToString(hand);
            placed.insert(placed.end(), meld.begin(), meld.end());
        }
        int sum = 0;
        for (const auto& card : result.deadwoodCards) {
            placed.push_back(card.Id());
            sum += card.Sum();
        }
        ASSERT_EQ(sum, result.deadwood);
        std::sort(placed.begin(), placed.end());
        std::sort(hand.begin(), hand.end());
        ASSERT_EQ(placed, hand);
    }
}

INSTANTIATE_TEST_SUITE_P(Jokers, SortingReferenceTest, testing::Values(0, 1, 2));

}

// The packing search must choose exactly what a plain depth-first walk over the candidates
// in registration order chooses: every family of disjoint candidates evaluated after its
// extensions, a later family kept only when it scores strictly better.

#include "table/model/MeldSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

namespace {

using qb::DeadwoodScore;

class PlainWalk {
public:
    PlainWalk(const std::vector<uint64_t>& candidates, uint64_t hand) : _candidates(candidates), _hand(hand)
    {
        for (size_t i = 0; i < candidates.size(); ++i) {
            _chosen = { static_cast<int>(i) };
            Explore(i + 1, candidates[i]);
        }
    }

    std::vector<int> best;
    DeadwoodScore score;

private:
    void Explore(size_t start, uint64_t covered)
    {
        for (size_t j = start; j < _candidates.size(); ++j) {
            if (_candidates[j] & covered)
                continue;
            _chosen.push_back(static_cast<int>(j));
            Explore(j + 1, covered | _candidates[j]);
            _chosen.pop_back();
        }
        auto evaluated = DeadwoodScore::Of(_hand & ~covered, DeadwoodScore::JudgedAfterDiscard(_hand));
        if (best.empty() || evaluated.BetterThan(score)) {
            score = evaluated;
            best = _chosen;
        }
    }

    const std::vector<uint64_t>& _candidates;
    uint64_t _hand;
    std::vector<int> _chosen;
};

TEST(MeldPackingTest, ChoosesWhatThePlainWalkChooses)
{
    std::mt19937 random(7);
    qb::MeldPacking packing;
    for (int round = 0; round < 3000; ++round) {
        std::vector<int> deck(54);
        for (int id = 0; id < 54; ++id)
            deck[static_cast<size_t>(id)] = id;
        std::shuffle(deck.begin(), deck.end(), random);
        std::vector<int> hand(deck.begin(), deck.begin() + 10 + round % 2);
        uint64_t handMask = 0;
        for (int id : hand)
            handMask |= qb::CardMask::Bit(id);

        // Few cards per candidate and many candidates, so families overlap and tie often.
        std::vector<uint64_t> candidates;
        int wanted = 1 + static_cast<int>(random() % 24);
        while (static_cast<int>(candidates.size()) < wanted) {
            std::shuffle(hand.begin(), hand.end(), random);
            uint64_t mask = 0;
            for (size_t k = 0; k < 3 + random() % 2; ++k)
                mask |= qb::CardMask::Bit(hand[k]);
            if (std::find(candidates.begin(), candidates.end(), mask) == candidates.end())
                candidates.push_back(mask);
        }

        PlainWalk expected(candidates, handMask);
        packing.Choose(candidates, handMask);
        ASSERT_EQ(packing.Chosen(), expected.best) << "round " << round;
        ASSERT_TRUE(packing.Score().SameAs(expected.score));

        // Told the best score beforehand, it picks the same family; told of a better one
        // than any family reaches, it picks none.
        ASSERT_TRUE(packing.ChooseReaching(candidates, handMask, expected.score)) << "round " << round;
        ASSERT_EQ(packing.Chosen(), expected.best) << "round " << round;
        auto perfect = DeadwoodScore::Of(0, DeadwoodScore::JudgedAfterDiscard(handMask));
        if (perfect.BetterThan(expected.score)) {
            ASSERT_FALSE(packing.ChooseReaching(candidates, handMask, perfect)) << "round " << round;
            ASSERT_TRUE(packing.Chosen().empty());
        }
    }
}

TEST(DeadwoodScoreTest, SumThenTheLargerHighestCard)
{
    auto score = [](std::initializer_list<int> ids) {
        uint64_t mask = 0;
        for (int id : ids)
            mask |= qb::CardMask::Bit(id);
        return DeadwoodScore::Of(mask, false);
    };
    EXPECT_TRUE(score({ 0, 1 }).BetterThan(score({ 12 }))) << "ten cards: a lone king is not better than an ace and a two";
    EXPECT_TRUE(score({}).BetterThan(score({ 0 })));
    EXPECT_TRUE(score({ 0, 1 }).BetterThan(score({ 0, 2 })));
    EXPECT_TRUE(score({ 1, 6 }).BetterThan(score({ 3, 4 })));
    EXPECT_TRUE(score({ 52 }).IsGin());
    EXPECT_EQ(score({ 52, 12 }).sum, 25);
    EXPECT_TRUE(score({ 3, 4 }).SameAs(score({ 16, 17 })));
}

}

namespace {

// Eleven cards are judged by what is left after the best discard: a lone king leaves
// nothing (gin), an ace and a two leave one; then the least sum.
TEST(DeadwoodScoreTest, ElevenCardsByWhatIsLeftAfterTheDiscard)
{
    auto score = [](std::initializer_list<int> ids) {
        uint64_t mask = 0;
        for (int id : ids)
            mask |= qb::CardMask::Bit(id);
        return DeadwoodScore::Of(mask, true);
    };
    EXPECT_TRUE(score({ 12 }).BetterThan(score({ 0, 1 })));
    EXPECT_TRUE(score({}).BetterThan(score({ 12 }))) << "equal after the discard: the least sum";
    EXPECT_TRUE(score({ 2, 44, 50 }).BetterThan(score({ 2, 3, 16, 44 }))) << "9 left after throwing the queen beats 11";
    uint64_t eleven = 0;
    for (int id = 0; id < 11; ++id)
        eleven |= qb::CardMask::Bit(id);
    EXPECT_TRUE(DeadwoodScore::JudgedAfterDiscard(eleven));
    EXPECT_FALSE(DeadwoodScore::JudgedAfterDiscard(eleven & ~qb::CardMask::Bit(0)));
}

}

namespace {

// About two thirds of the melds the free search can register for a hand, in a random
// order: sets of three or four cards of one rank, and runs over every card of one suit
// between their ends, jokers filling the ranks missing and spare places. With both
// jokers, a meld holding one of them comes with its twin holding the other. The melds
// without a joker can all be kept, as the free search registers them all.
std::vector<uint64_t> HandMelds(const std::vector<int>& hand, std::mt19937& random, bool keepPlain = false)
{
    std::vector<uint64_t> melds;
    size_t size = hand.size();
    bool both = std::count(hand.begin(), hand.end(), 52) && std::count(hand.begin(), hand.end(), 53);
    for (uint32_t subset = 1; subset < (1u << size); ++subset) {
        std::vector<int> numbers;
        int jokers = 0;
        uint64_t mask = 0;
        for (size_t i = 0; i < size; ++i)
            if (subset & (1u << i)) {
                mask |= qb::CardMask::Bit(hand[i]);
                if (hand[i] > 51)
                    ++jokers;
                else
                    numbers.push_back(hand[i]);
            }
        int total = static_cast<int>(numbers.size()) + jokers;
        if (numbers.empty() || total < 3 || (both && (mask & qb::CardMask::Jokers) == qb::CardMask::Bit(53)))
            continue;
        std::sort(numbers.begin(), numbers.end());
        bool oneRank = std::all_of(numbers.begin(), numbers.end(), [&](int id) { return id % 13 == numbers[0] % 13; });
        bool set = oneRank && total <= 4;
        bool oneSuit = std::all_of(numbers.begin(), numbers.end(), [&](int id) { return id / 13 == numbers[0] / 13; });
        int gaps = numbers.back() - numbers.front() + 1 - static_cast<int>(numbers.size());
        bool wholeSpan = std::none_of(hand.begin(), hand.end(), [&](int id) {
            return id > numbers.front() && id < numbers.back() && !(mask & qb::CardMask::Bit(id));
        });
        bool run = oneSuit && !oneRank && wholeSpan && gaps <= jokers && total <= 13;
        if ((set || run) && ((keepPlain && jokers == 0) || random() % 3 != 0))
            melds.push_back(mask);
    }
    // Twins of kept melds holding the second joker only.
    std::vector<uint64_t> twins;
    for (uint64_t mask : melds) {
        uint64_t jokers = mask & qb::CardMask::Jokers;
        if (both && jokers == qb::CardMask::Bit(52))
            twins.push_back((mask & ~jokers) | qb::CardMask::Bit(53));
    }
    melds.insert(melds.end(), twins.begin(), twins.end());
    std::shuffle(melds.begin(), melds.end(), random);
    return melds;
}

TEST(MeldPackingTest, KnowingTheBestChoosesWhatThePlainWalkChooses)
{
    std::mt19937 random(11);
    qb::MeldPacking packing;
    qb::LeastDeadwood bound;
    for (int round = 0; round < 1500; ++round) {
        std::vector<int> deck;
        int low = static_cast<int>(random() % 10);
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = low; rank < low + 4; ++rank)
                deck.push_back(suit * 13 + rank);
        std::shuffle(deck.begin(), deck.end(), random);
        int jokers = round % 3;
        std::vector<int> hand(deck.begin(), deck.begin() + (10 + round % 2 - jokers));
        for (int joker = 0; joker < jokers; ++joker)
            hand.push_back(52 + joker);
        uint64_t handMask = 0;
        for (int id : hand)
            handMask |= qb::CardMask::Bit(id);
        auto candidates = HandMelds(hand, random);
        if (candidates.empty())
            continue;

        PlainWalk expected(candidates, handMask);
        ASSERT_TRUE(bound.Place(handMask));
        std::vector<uint16_t> positions;
        for (uint64_t mask : candidates)
            positions.push_back(bound.PositionsOf(mask));
        bound.Prepare(positions);
        ASSERT_TRUE(bound.Best().SameAs(expected.score)) << "round " << round;
        ASSERT_TRUE(packing.ChooseReachingBest(candidates, bound)) << "round " << round;
        ASSERT_EQ(packing.Chosen(), expected.best) << "round " << round;
    }
}


// Every set and run the cards can form, jokers wild; a run may leave out cards of the hand
// between its ends.
std::vector<uint64_t> EveryMeld(const std::vector<int>& hand)
{
    std::vector<uint64_t> melds;
    for (uint32_t subset = 1; subset < (1u << hand.size()); ++subset) {
        std::vector<int> numbers;
        uint64_t mask = 0;
        for (size_t i = 0; i < hand.size(); ++i)
            if (subset & (1u << i)) {
                mask |= qb::CardMask::Bit(hand[i]);
                if (hand[i] <= 51)
                    numbers.push_back(hand[i]);
            }
        int total = std::popcount(subset);
        int jokers = total - static_cast<int>(numbers.size());
        if (numbers.empty() || total < 3)
            continue;
        std::sort(numbers.begin(), numbers.end());
        bool oneRank = std::all_of(numbers.begin(), numbers.end(), [&](int id) { return id % 13 == numbers[0] % 13; });
        bool oneSuit = std::all_of(numbers.begin(), numbers.end(), [&](int id) { return id / 13 == numbers[0] / 13; });
        int gaps = numbers.back() - numbers.front() + 1 - static_cast<int>(numbers.size());
        if ((oneRank && total <= 4) || (oneSuit && gaps <= jokers && total <= 13))
            melds.push_back(mask);
    }
    return melds;
}

// The melds taken hold every meld without a joker and some with one; whether every valid
// meld beats their best must agree with the best worked out over every valid meld. Runs
// that leave out a card of the hand are never taken, so they are always to be found.
TEST(LeastDeadwoodTest, TellsWhenEveryMeldBeatsTheMeldsTaken)
{
    std::mt19937 random(29);
    qb::LeastDeadwood taken;
    qb::LeastDeadwood every;
    int beaten = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<int> deck;
        int low = static_cast<int>(random() % 9);
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = low; rank < low + 3 + round % 3; ++rank)
                deck.push_back(suit * 13 + rank);
        std::shuffle(deck.begin(), deck.end(), random);
        int jokers = 1 + round % 2;
        std::vector<int> hand(deck.begin(), deck.begin() + (10 + (round / 2) % 2 - jokers));
        for (int joker = 0; joker < jokers; ++joker)
            hand.push_back(52 + joker);
        uint64_t handMask = 0;
        for (int id : hand)
            handMask |= qb::CardMask::Bit(id);

        auto positionsIn = [](qb::LeastDeadwood& bound, const std::vector<uint64_t>& melds) {
            std::vector<uint16_t> positions;
            for (uint64_t mask : melds)
                positions.push_back(bound.PositionsOf(mask));
            return positions;
        };
        ASSERT_TRUE(taken.Place(handMask));
        ASSERT_TRUE(every.Place(handMask));
        auto takenPositions = positionsIn(taken, HandMelds(hand, random, true));
        auto everyPositions = positionsIn(every, EveryMeld(hand));
        taken.Prepare(takenPositions);
        every.Prepare(everyPositions);
        const DeadwoodScore best = taken.Best();
        bool expected = every.Best().BetterThan(best);
        beaten += expected;
        ASSERT_EQ(taken.EveryMeldBeats(best), expected) << "round " << round << ": " << testing::PrintToString(hand);
    }
    EXPECT_GT(beaten, 100) << "the melds taken should often miss the best";
}

}


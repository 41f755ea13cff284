// The free search written out plainly with lists, hashes and a depth-first walk, as slow as
// it is simple. Wherever the solver does not find a strictly better arrangement, it must
// give this walk's melds, candidate ids, card order and deadwood order exactly.

#include "table/model/SortingHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using qb::CardData;
using qb::SortedGroup;
using qb::SortingHelper;
using Cards = std::vector<CardData>;

// Candidates are numbered in the order in which the constructor's steps register them. The ids and
// the choice between equal arrangements both follow from that order, so moving a step or a loop
// changes what the test expects of SortingHelper. The public fields hold the outcome once the
// constructor returns.
class PlainSearch {
public:
    explicit PlainSearch(const Cards& hand)
    {
        // _all keeps the order of the hand, which is also the deadwood order when nothing can be
        // melded, while _cards is re-sorted by the steps below.
        for (const auto& card : hand) {
            (card.IsJoker() ? _jokers : _cards).push_back(card);
            _all.push_back(card);
        }
        FindRuns();
        FindSets();
        SetVariants();
        if (!_jokers.empty())
            JokersOnRuns();
        // With a single joker the other one is not in the hand, so these steps would build melds
        // from a card the player does not hold.
        if (_jokers.size() == 2) {
            JokerSwaps();
            TwoJokerSets();
        }
        Choose();
    }

    // The melds stand in rising id order, because Explore only adds candidates that come after
    // those it already has.
    std::vector<SortedGroup> best;
    Cards deadwood;
    // Stays at 1000 when there are no candidates, since Choose then returns before any arrangement
    // is measured.
    int sum { 1000 };
    int highest { 0 };

private:
    // The first registration of a hash wins and later ones are dropped, so an id is also the
    // candidate's index in _candidates. Choose and Explore tell candidates apart by it.
    void Register(const Cards& cards, bool isRun)
    {
        auto hash = SortedGroup::GetHash(cards);
        if (_byHash.count(hash))
            return;
        SortedGroup group(cards, isRun);
        group.Id = static_cast<int>(_candidates.size());
        group.Hash = hash;
        _byHash[hash] = group.Id;
        _candidates.push_back(group);
    }

    // Takes each card in turn as the start, walks up its suit and registers every stretch of three
    // or more. Without jokers, 4 5 6 7 gives 4 5 6 and then 4 5 6 7, and the start at 5 adds 5 6
    // 7.
    void FindRuns()
    {
        std::sort(_cards.begin(), _cards.end(), SortingHelper::SortOnSuits);
        for (size_t i = 0; i + 1 < _cards.size(); ++i) {
            // Each start has all the jokers again; those spent on gaps come off this copy only.
            Cards spare = _jokers;
            Cards run { _cards[i] };
            for (size_t k = i + 1; k < _cards.size(); ++k) {
                const auto& item = _cards[k];
                const auto& prev = _cards[k - 1];
                if (!item.HasSameSuit(_cards[i]))
                    break;
                if (item.HasNextValue(prev)) {
                    run.push_back(item);
                    // Two neighbours make a meld with the first joker behind them, or in front
                    // when the higher one is 13, as no number follows it. The joker goes into a
                    // copy, so the run itself can still grow from 3 4 to 3 4 5 without having
                    // spent it.
                    if (run.size() == 2 && !_jokers.empty()) {
                        Cards copy = run;
                        if (item.Number() == 13)
                            copy.insert(copy.begin(), _jokers[0]);
                        else
                            copy.push_back(_jokers[0]);
                        Register(copy, true);
                    }
                } else {
                    if (spare.empty())
                        break;
                    // One missing number takes one joker, so 4 and 6 give 4 J 6. Two missing
                    // numbers, as between 4 and 7, need both jokers and end the walk if one is
                    // already spent.
                    if (item.HasNextValueWithJoker(prev, 1)) {
                        run.push_back(spare.front());
                        spare.erase(spare.begin());
                    } else if (item.HasNextValueWithJoker(prev, 2) && spare.size() == 2) {
                        run.insert(run.end(), spare.begin(), spare.end());
                        spare.clear();
                    } else {
                        break;
                    }
                    run.push_back(item);
                }
                if (run.size() >= 3)
                    Register(run, true);
            }
        }
    }

    // Equal numbers stand together after the sort, so one pass grows a group until the number
    // changes. Four of a kind registers its first three cards and then all four. TwoJokerSets
    // later walks _cards in the order left here.
    void FindSets()
    {
        if (_cards.empty())
            return;
        std::sort(_cards.begin(), _cards.end(), SortingHelper::SortOnNumbersDesc);
        Cards group { _cards[0] };
        for (size_t k = 1; k < _cards.size(); ++k) {
            const auto& item = _cards[k];
            const auto& previous = _cards[k - 1];
            if (item.IsJoker() || item.Number() != previous.Number() || item.HasSameSuit(previous)) {
                group = { item };
                continue;
            }
            group.push_back(item);
            if (group.size() == 2 && !_jokers.empty()) {
                Cards copy = group;
                copy.push_back(_jokers[0]);
                Register(copy, false);
            }
            if (group.size() >= 3)
                Register(group, false);
        }
    }

    void SetVariants()
    {
        // Copied first because Register appends to _candidates, which would invalidate a walk over
        // it. The threes made from a four below are not in this copy, so they get no joker
        // versions here.
        std::vector<SortedGroup> sets;
        for (const auto& group : _candidates)
            if (!group.IsRun && !group.ContainsJoker())
                sets.push_back(group);
        for (const auto& set : sets) {
            auto without = [&](size_t position) {
                Cards cards = set.Cards;
                cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(position));
                return cards;
            };
            if (set.Count() == 4) {
                // Leaving out position 3 would only repeat the first three cards, which FindSets
                // registered before the four.
                for (size_t position : { 2, 1, 0 })
                    Register(without(position), false);
            } else if (set.Count() == 3 && !_jokers.empty()) {
                // A set A B C gives B C, A C and A B with each joker, and then all three with each
                // joker. A B with the first joker is known from FindSets already and keeps its
                // earlier id.
                for (size_t position = 0; position < 3; ++position)
                    for (const auto& joker : _jokers) {
                        Cards cards = without(position);
                        cards.push_back(joker);
                        Register(cards, false);
                    }
                for (const auto& joker : _jokers) {
                    Cards cards = set.Cards;
                    cards.push_back(joker);
                    Register(cards, false);
                }
            }
        }
    }

    void JokersOnRuns()
    {
        // Only runs known before this step are extended, so no run gains more than one joker here.
        std::vector<SortedGroup> runs;
        for (const auto& group : _candidates)
            if (group.IsRun)
                runs.push_back(group);
        for (const auto& run : runs)
            for (const auto& joker : _jokers) {
                if (run.Contains(joker))
                    continue;
                // A joker can stand only for a number from 1 to 13: 11 12 13 takes one in front
                // but not behind, and 1 2 3 the other way round.
                if (run.GetMaxNumberInRun() <= 12) {
                    Cards cards = run.Cards;
                    cards.push_back(joker);
                    Register(cards, true);
                }
                if (run.GetMinNumberInRun() >= 2) {
                    Cards cards = run.Cards;
                    cards.insert(cards.begin(), joker);
                    Register(cards, true);
                }
            }
    }

    // The run and pair steps reach for the first joker first, so each meld with one joker is
    // repeated here with the other in the same place. A meld that holds both is skipped, as the
    // swap would use one card twice.
    void JokerSwaps()
    {
        // The count is fixed beforehand so that melds added here are not swapped back, and each
        // group is copied because Register may move the vector's storage.
        size_t count = _candidates.size();
        for (size_t i = 0; i < count; ++i) {
            SortedGroup group = _candidates[i];
            int position = group.GetJokerIndex();
            if (position < 0)
                continue;
            int other = CardData::GetAlternateJokerId(group.GetCardIdAt(position));
            if (group.ContainsId(other))
                continue;
            group.Cards[static_cast<size_t>(position)] = CardData(other);
            Register(group.Cards, group.IsRun);
        }
    }

    void TwoJokerSets()
    {
        for (const auto& card : _cards)
            Register({ card, _jokers[0], _jokers[1] }, false);
    }

    // Each candidate opens a walk that only later ones may join, so a combination is reached once,
    // from its lowest id.
    void Choose()
    {
        if (_candidates.empty()) {
            deadwood = _all;
            return;
        }
        for (auto& group : _candidates)
            for (const auto& other : _candidates)
                if (group.Id != other.Id)
                    group.Clashes(&other);
        for (size_t i = 0; i < _candidates.size(); ++i)
            Explore(i + 1, { _candidates[i] });
    }

    // Goes deeper before it measures chosen itself. Three candidates that do not clash are
    // therefore measured as 012, 01, 02, 0, 12, 1, 2, and since an equal result does not replace
    // the best, this order settles ties.
    void Explore(size_t start, const std::vector<SortedGroup>& chosen)
    {
        for (size_t j = start; j < _candidates.size(); ++j) {
            bool clashes = std::any_of(chosen.begin(), chosen.end(), [&](const SortedGroup& member) {
                return member.Id != _candidates[j].Id && _candidates[j].Clashes(&member);
            });
            if (clashes)
                continue;
            auto extended = chosen;
            extended.push_back(_candidates[j]);
            Explore(j + 1, extended);
        }
        Cards left = _all;
        // The chosen melds share no card and are built from the hand, so find must succeed; for an
        // absent card, erase would be given end(), which is undefined.
        for (const auto& group : chosen)
            for (const auto& card : group.Cards)
                left.erase(std::find(left.begin(), left.end(), card));
        int leftSum = 0;
        int leftHighest = 0;
        for (const auto& card : left) {
            leftSum += card.Sum();
            leftHighest = std::max(leftHighest, card.Sum());
        }
        if (!Better(leftSum, leftHighest))
            return;
        sum = leftSum;
        highest = leftHighest;
        best = chosen;
        std::sort(left.begin(), left.end(), SortingHelper::SortDeadwood);
        deadwood = left;
    }

    // Eleven cards by what is left after throwing the highest deadwood card, then the sum;
    // any other hand by the sum; then the larger highest card. The first evaluated wins ties.
    bool Better(int leftSum, int leftHighest) const
    {
        // With eleven cards, a sum of 17 with a highest of 10 leaves 7 and beats a sum of 15 with
        // a highest of 6, which leaves 9. With ten cards the 15 wins.
        if (_all.size() == 11 && leftSum - leftHighest != sum - highest)
            return leftSum - leftHighest < sum - highest;
        return leftSum < sum || (leftSum == sum && leftHighest > highest);
    }

    Cards _cards;
    Cards _all;
    Cards _jokers;
    std::vector<SortedGroup> _candidates;
    std::map<std::string, int> _byHash;
};

std::vector<int> IdsOf(const Cards& cards)
{
    std::vector<int> ids;
    for (const auto& card : cards)
        ids.push_back(card.Id());
    return ids;
}

class SortingTranscriptionTest : public testing::TestWithParam<int> {};

// Even rounds deal ten cards from the full deck. Odd rounds deal eleven from five neighbouring
// numbers, a deck of 20 cards in which melds are far likelier to overlap.
TEST_P(SortingTranscriptionTest, GivesThePlainSearchsChoiceUnlessItFindsBetter)
{
    const int jokers = GetParam();
    std::mt19937 random(99u + static_cast<unsigned>(jokers));
    // One helper serves all the rounds, so anything it wrongly carried over from an earlier hand
    // could show as a mismatch.
    SortingHelper helper;
    int kept = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<int> deck;
        int low = static_cast<int>(random() % 9);
        for (int id = 0; id < 52; ++id)
            if (round % 2 == 0 || (id % 13 >= low && id % 13 < low + 5))
                deck.push_back(id);
        std::shuffle(deck.begin(), deck.end(), random);
        Cards hand;
        for (int k = 0; k < 10 + round % 2 - jokers; ++k)
            hand.emplace_back(deck[static_cast<size_t>(k)]);
        for (int joker = 0; joker < jokers; ++joker)
            hand.emplace_back(CardData::Joker1 + joker);
        std::shuffle(hand.begin(), hand.end(), random);

        PlainSearch plain(hand);
        auto result = helper.Sort(hand, false);
        int highest = 0;
        for (const auto& card : result.deadwoodCards)
            highest = std::max(highest, card.Sum());
        // Hands that agree on sum and highest card but not on having fewer than two deadwood cards
        // go to the last branch and fail there, as neither side is strictly better.
        bool same = result.deadwood == plain.sum && highest == plain.highest
            && (result.deadwoodCards.size() < 2) == (plain.deadwood.size() < 2);
        // An empty best leaves no real sum to compare, so the solver must then find no meld either
        // and return the deadwood in hand order.
        if (plain.best.empty() || same) {
            ++kept;
            ASSERT_EQ(result.bestResults.size(), plain.best.size()) << testing::PrintToString(IdsOf(hand));
            for (size_t i = 0; i < plain.best.size(); ++i) {
                EXPECT_EQ(result.bestResults[i].Id, plain.best[i].Id);
                EXPECT_EQ(result.bestResults[i].Hash, plain.best[i].Hash);
                EXPECT_EQ(result.bestResults[i].IsRun, plain.best[i].IsRun);
                EXPECT_EQ(IdsOf(result.bestResults[i].Cards), IdsOf(plain.best[i].Cards));
            }
            ASSERT_EQ(IdsOf(result.deadwoodCards), IdsOf(plain.deadwood)) << testing::PrintToString(IdsOf(hand));
        } else {
            // The same ranking as Better, but strict: the solver may differ from the plain search
            // only by beating it.
            const bool afterDiscard = hand.size() == 11;
            const int left = result.deadwood - highest;
            const int plainLeft = plain.sum - plain.highest;
            const bool bySum = result.deadwood < plain.sum || (result.deadwood == plain.sum && highest > plain.highest);
            EXPECT_TRUE(afterDiscard ? (left < plainLeft || (left == plainLeft && bySum)) : bySum)
                << testing::PrintToString(IdsOf(hand));
        }
    }
    // Keeps the test from passing while most hands slip through the looser branch.
    EXPECT_GT(kept, 300);
}

INSTANTIATE_TEST_SUITE_P(Jokers, SortingTranscriptionTest, testing::Values(0, 1, 2));

}

/*
 * Runs hands through the two searches and compares melds, deadwood and reported events with fixed
 * values. Sort may rearrange the cards to form melds, while FindGroups reads them in the order
 * given, so a meld there needs neighbouring cards. Both leave their result in the helper, where
 * BestResults and DeadwoodCards show it until the next search replaces it. The events belong to
 * SortingHelper itself and not to one helper object, and a test has to subscribe before it
 * searches.
 */
#include "table/model/SortingHelper.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

namespace {

using qb::CardData;
using qb::SortedGroup;
using qb::SortingHelper;

using Ids = std::vector<int>;

std::vector<CardData> Hand(const Ids& ids)
{
    std::vector<CardData> cards;
    for (int id : ids)
        cards.emplace_back(id);
    return cards;
}

// Keeps the order of the cards, so comparing the ids also checks how the search arranged them.
Ids IdsOf(const std::vector<CardData>& cards)
{
    Ids ids;
    for (const auto& card : cards)
        ids.push_back(card.Id());
    return ids;
}

std::vector<Ids> MeldsOf(const std::vector<SortedGroup>& groups)
{
    std::vector<Ids> melds;
    for (const auto& group : groups)
        melds.push_back(IdsOf(group.Cards));
    return melds;
}

// One hand with its full expected outcome. The melds, the cards inside them and the deadwood are
// compared in order, so a case also fixes the arrangement and not just the choice.
struct SearchCase {
    const char* name;
    // True runs FindGroups on the hand as it lies, false runs Sort.
    bool handOrder;
    Ids hand;
    std::vector<Ids> melds;
    Ids deadwood;
    int sum;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const SearchCase& value, std::ostream* out) { *out << value.name; }

class SearchCaseTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchCaseTest, ChoosesTheExpectedMeldsAndDeadwood)
{
    const auto& expected = GetParam();
    SortingHelper helper;
    if (expected.handOrder)
        helper.FindGroups(Hand(expected.hand), false);
    else
        helper.Sort(Hand(expected.hand), false);
    EXPECT_EQ(MeldsOf(helper.BestResults()), expected.melds);
    EXPECT_EQ(IdsOf(helper.DeadwoodCards()), expected.deadwood);
    EXPECT_EQ(helper.Deadwood(), expected.sum);
    EXPECT_EQ(helper.DeadwoodCount(), static_cast<int>(expected.deadwood.size()));
    // Take care when adding a case with one card left: whether that is gin depends on the hand
    // size, as ten cards with a lone ten left are no gin.
    EXPECT_EQ(helper.GinFound(), expected.deadwood.size() < 2 && !expected.melds.empty());
}

// SetBeatsRun: the run 5 6 7 leaves two sevens, 14, while the set of sevens leaves 5 and 6, 11.
// EqualTie: the run leaves two kings and the set leaves jack and queen, 20 with a highest of 10
// both ways, so the run stays. SumTie: both leave 10, but 4 and 6 win over 5 and 5 because the
// larger card is the six. IssueHand: nines with the run 5 6 7 also leave 17, but with a highest of
// 6; the melds expected here leave a seven, so 10 remains after the discard and not 11.
INSTANTIATE_TEST_SUITE_P(Sort, SearchCaseTest,
    testing::Values(
        SearchCase { "NoMeldKeepsTheGivenOrder", false, { 0, 15, 30, 45, 8 }, {}, { 0, 15, 30, 45, 8 }, 25 },
        SearchCase { "ThreeFourFourIsGin", false, { 0, 1, 2, 16, 17, 18, 19, 12, 25, 38, 51 },
            { { 0, 1, 2 }, { 16, 17, 18, 19 }, { 51, 38, 12, 25 } }, {}, 0 },
        SearchCase { "SetBeatsRunOnTheSharedSeven", false, { 4, 5, 6, 45, 32 }, { { 45, 32, 6 } }, { 4, 5 }, 11 },
        SearchCase { "EqualTieKeepsTheEarlierRun", false, { 10, 11, 12, 51, 38 }, { { 10, 11, 12 } }, { 51, 38 }, 20 },
        SearchCase { "SumTieTakesTheLargerHighestCard", false, { 3, 4, 5, 43, 30 }, { { 43, 30, 4 } }, { 3, 5 }, 10 },
        SearchCase { "JokerFillsAGap", false, { 4, 6, 52 }, { { 4, 52, 6 } }, {}, 0 },
        SearchCase { "JokerGoesInFrontOfQueenKing", false, { 11, 12, 52 }, { { 52, 11, 12 } }, {}, 0 },
        SearchCase { "JokerGoesAfterAceTwo", false, { 0, 1, 52 }, { { 0, 1, 52 } }, {}, 0 },
        SearchCase { "TwoJokersFillATwoRankGap", false, { 4, 7, 52, 53 }, { { 4, 52, 53, 7 } }, {}, 0 },
        SearchCase { "OneJokerCannotFillATwoRankGap", false, { 4, 7, 52 }, {}, { 4, 7, 52 }, 28 },
        SearchCase { "NoJokerAfterAKing", false, { 11, 12, 52, 53 }, { { 53, 52, 11, 12 } }, {}, 0 },
        SearchCase { "NoJokerInFrontOfAnAce", false, { 0, 1, 52, 53 }, { { 0, 1, 52, 53 } }, {}, 0 },
        SearchCase { "RunsDoNotWrap", false, { 12, 0, 1 }, {}, { 12, 0, 1 }, 13 },
        SearchCase { "SumTieOfIssueHandShowsKnock", false, { 45, 44, 40, 47, 5, 8, 31, 34, 43, 14, 13 },
            { { 47, 34, 8 }, { 44, 31, 5 } }, { 13, 40, 14, 43, 45 }, 17 }));

// Order decides here: 7 6 5 is no run, and a 3 lying between the sevens breaks the set. A joker in
// front of an ace and a set of five with a joker are both accepted. Only the deadwood beside a
// meld is rearranged: the king before the run and the ace after it come out as ace, king.
INSTANTIATE_TEST_SUITE_P(FindGroups, SearchCaseTest,
    testing::Values(
        SearchCase { "AscendingRun", true, { 4, 5, 6 }, { { 4, 5, 6 } }, {}, 0 },
        SearchCase { "DescendingIsNoRun", true, { 6, 5, 4 }, {}, { 6, 5, 4 }, 18 },
        SearchCase { "SetNeedsNeighbours", true, { 6, 19, 2, 32 }, {}, { 6, 19, 2, 32 }, 24 },
        SearchCase { "JokerInFrontOfAnAce", true, { 52, 0, 1 }, { { 52, 0, 1 } }, {}, 0 },
        SearchCase { "FiveCardSetWithJoker", true, { 6, 19, 52, 32, 45 }, { { 6, 19, 52, 32, 45 } }, {}, 0 },
        SearchCase { "RunThenDeadwoodInDeadwoodOrder", true, { 51, 4, 5, 6, 13 }, { { 4, 5, 6 } }, { 13, 51 }, 11 }));

// Eleven cards with two jokers: the least sum would leave 3, 4 and 4 of hearts and spades
// and the six of clubs (knock value 11); the melds {4h 4s joker} {7h-10h joker} leave 3h,
// 6c and Qc, and throwing the queen knocks with 9.
TEST(SortingHelperTest, ElevenCardsKeepTheArrangementThatKnocksWithTheLeast)
{
    SortingHelper helper;
    // Stays empty unless the event fires, so the assertion below stops the test before an absent
    // pair is read.
    std::optional<std::pair<int, int>> reported;
    auto subscription = SortingHelper::DeadwoodUpdated.Subscribe([&](int sum, int highest) { reported = { sum, highest }; });
    helper.Sort(Hand({ 3, 52, 8, 9, 44, 16, 7, 53, 2, 50, 6 }), true);
    ASSERT_TRUE(reported);
    // Sum less highest card is what remains after the discard: 3 + 6 + 10 is 19, less the queen
    // gives 9.
    EXPECT_EQ(reported->first - reported->second, 9);
    EXPECT_EQ(IdsOf(helper.DeadwoodCards()), (Ids { 2, 44, 50 }));
}

// Ten cards show the least deadwood: with two jokers this hand can leave one ten (10),
// which is no gin with ten cards, or two cards worth 7 in all.
TEST(SortingHelperTest, TenCardsShowTheLeastDeadwood)
{
    SortingHelper helper;
    helper.Sort(Hand({ 10, 14, 7, 46, 33, 16, 20, 52, 13, 53 }), false);
    EXPECT_EQ(helper.Deadwood(), 7);
    EXPECT_GE(helper.DeadwoodCount(), 2);
}

TEST(SortingHelperTest, JokerSetTheCandidateStagesMissIsFound)
{
    SortingHelper helper;
    // Two runs 6 7 8 use six cards, and the joker joins the two loose sevens as a set. That leaves
    // the two and the king, 2 + 10 = 12.
    helper.Sort(Hand({ 44, 45, 46, 31, 32, 33, 6, 19, 52, 12, 14 }), false);
    EXPECT_EQ(helper.Deadwood(), 12);
    EXPECT_FALSE(helper.GinFound());
    EXPECT_EQ(IdsOf(helper.DeadwoodCards()), (Ids { 14, 12 }));
    size_t melded = 0;
    for (const auto& group : helper.BestResults()) {
        melded += group.Cards.size();
        EXPECT_EQ(group.Hash, SortedGroup::GetHash(group.Cards));
    }
    // Nine melded cards and two of deadwood account for all eleven.
    EXPECT_EQ(melded, 9u);
}

TEST(SortingHelperTest, ChosenMeldsCarryIdsAndHashes)
{
    SortingHelper helper;
    helper.FindGroups(Hand({ 6, 19, 52, 32, 45 }), false);
    ASSERT_EQ(helper.BestResults().size(), 1u);
    EXPECT_EQ(helper.BestResults()[0].Id, 2);
    // The joker lies in the middle of the hand but comes last in the hash, which is in id order.
    EXPECT_EQ(helper.BestResults()[0].Hash, "6,19,32,45,52");
    EXPECT_FALSE(helper.BestResults()[0].IsRun);
}

TEST(SortingHelperTest, ResultStaysWhenTheNextSearchStarts)
{
    SortingHelper helper;
    auto first = helper.Sort(Hand({ 4, 5, 6, 45, 32 }), false);
    helper.Sort(Hand({ 0, 15, 30 }), false);
    // The second search finds no meld and empties the helper's own list, yet the result returned
    // by the first must still hold its set and deadwood.
    EXPECT_EQ(MeldsOf(first.bestResults), (std::vector<Ids> { { 45, 32, 6 } }));
    EXPECT_EQ(IdsOf(first.deadwoodCards), (Ids { 4, 5 }));
    EXPECT_EQ(first.deadwood, 11);
    EXPECT_TRUE(helper.BestResults().empty());
}

struct EventCase {
    const char* name;
    Ids hand;
    int sum;
    int highest;
};

void PrintTo(const EventCase& value, std::ostream* out) { *out << value.name; }

class DeadwoodEventTest : public testing::TestWithParam<EventCase> {};

TEST_P(DeadwoodEventTest, ReportsSumAndHighestCardOfBothSearches)
{
    const auto& expected = GetParam();
    std::vector<std::pair<int, int>> updates;
    int sortFinished = 0;
    int groupsFinished = 0;
    // The event is shared by every helper, so the count below holds only while no other search
    // reports during the test.
    auto onUpdate = SortingHelper::DeadwoodUpdated.Subscribe([&](int sum, int highest) { updates.emplace_back(sum, highest); });
    SortingHelper helper;
    auto onSort = SortingHelper::SortFinished.Subscribe([&](const auto& melds, const auto& deadwood) {
        ++sortFinished;
        // Comparing addresses shows that the event hands over the helper's own lists and not
        // copies of them.
        EXPECT_EQ(&melds, &helper.BestResults());
        EXPECT_EQ(&deadwood, &helper.DeadwoodCards());
    });
    auto onGroups = SortingHelper::FindGroupsFinished.Subscribe([&](const auto&, const auto&) { ++groupsFinished; });

    // The flag decides only whether DeadwoodUpdated fires. Of the three searches two pass true,
    // hence two updates, while SortFinished still comes after both sorts.
    helper.Sort(Hand(expected.hand), true);
    helper.Sort(Hand(expected.hand), false);
    auto sorted = helper.DeadwoodCards();
    // FindGroups sees only neighbouring cards, so the hand is laid out as Sort arranged it, melds
    // first and deadwood last. It should then report the same sum and highest card.
    Ids order;
    for (const auto& group : helper.BestResults())
        for (const auto& card : group.Cards)
            order.push_back(card.Id());
    for (const auto& card : sorted)
        order.push_back(card.Id());
    helper.FindGroups(Hand(order), true);

    using Update = std::pair<int, int>;
    EXPECT_EQ(updates, (std::vector<Update> { { expected.sum, expected.highest }, { expected.sum, expected.highest } }));
    EXPECT_EQ(sortFinished, 2);
    EXPECT_EQ(groupsFinished, 1);
}

// The highest card is 0 when nothing is left, and equals the sum when one card is: the queen gives
// 10 and 10. In the last case the joker joins 5 6 7, leaving only the eight.
INSTANTIATE_TEST_SUITE_P(KnockAndGin, DeadwoodEventTest,
    testing::Values(EventCase { "Gin", { 0, 1, 2, 16, 17, 18, 19, 12, 25, 38, 51 }, 0, 0 },
        EventCase { "GinWithOneCardLeft", { 0, 1, 2, 16, 17, 18, 19, 12, 25, 38, 50 }, 10, 10 },
        EventCase { "Knock", { 45, 44, 40, 47, 5, 8, 31, 34, 43, 14, 13 }, 17, 7 },
        EventCase { "JokerExtendsARun", { 4, 5, 6, 52, 20 }, 8, 8 }));

// Equal ranks follow the suit order 3, 2, 0, 1, as the aces 39, 26, 0, 13 show, and not plain id
// order. The descending order turns only the ranks round: the king moves to the front, while the
// aces keep their suit order and the jokers stay last, 52 before 53.
TEST(SortingHelperTest, OrdersPutJokersLastAndBreakRankTiesBySuitNumber)
{
    auto cards = Hand({ 53, 12, 0, 52, 39, 26, 13 });
    std::sort(cards.begin(), cards.end(), SortingHelper::SortDeadwood);
    EXPECT_EQ(IdsOf(cards), (Ids { 39, 26, 0, 13, 12, 52, 53 }));
    std::sort(cards.begin(), cards.end(), SortingHelper::SortOnNumbersDesc);
    EXPECT_EQ(IdsOf(cards), (Ids { 12, 39, 26, 0, 13, 52, 53 }));
    std::sort(cards.begin(), cards.end(), SortingHelper::SortOnSuits);
    EXPECT_EQ(IdsOf(cards), (Ids { 39, 26, 0, 12, 13, 52, 53 }));
}

struct BadHand {
    const char* name;
    Ids hand;
};

void PrintTo(const BadHand& value, std::ostream* out) { *out << value.name; }

class BadHandTest : public testing::TestWithParam<BadHand> {};

TEST_P(BadHandTest, IsRefusedWithALoggedErrorAndNoMelds)
{
    // Has to exist before the searches run, so that it catches the errors they log.
    engine::ConsoleCapture console;
    SortingHelper helper;
    helper.Sort(Hand(GetParam().hand), true);
    EXPECT_TRUE(helper.BestResults().empty());
    // A refused hand comes back whole as deadwood, in the order it was given.
    EXPECT_EQ(IdsOf(helper.DeadwoodCards()), GetParam().hand);
    helper.FindGroups(Hand(GetParam().hand), true);
    EXPECT_TRUE(helper.BestResults().empty());
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "Refused hand at Sort"));
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "Refused hand at FindGroups"));
}

// Valid ids run from 0 to 53, each at most once in a hand.
INSTANTIATE_TEST_SUITE_P(Refused, BadHandTest,
    testing::Values(BadHand { "RepeatedCard", { 4, 5, 6, 6 } }, BadHand { "IdAboveTheDeck", { 4, 5, 6, 60 } },
        BadHand { "NegativeId", { -1, 4, 5, 6 } }));

TEST(SortingHelperTest, EmptyHandLogsThatSetsHaveNoCards)
{
    engine::ConsoleCapture console;
    SortingHelper helper;
    helper.Sort({}, true);
    // An empty hand is not refused like a bad one: it leaves a plain log entry, a sum of 0 and no
    // gin, although no deadwood is left.
    EXPECT_TRUE(console.Contains(engine::LogLevel::Log, "Cards are empty or null at FindSets"));
    EXPECT_EQ(helper.Deadwood(), 0);
    EXPECT_FALSE(helper.GinFound());
}

}

/*
 * Checks a single group of cards: its hash, its joker position, its run bounds, its text forms and
 * whether it shares a card with another group. Cards turns ids into cards, and Group adds the id
 * and the hash; the id matters to the clash tests, because an answer is remembered under it. Ids
 * 52 and 53 are the jokers, and below them id % 13 is the rank, with the ace at 0.
 */
#include "table/model/SortedGroup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using qb::CardData;
using qb::SortedGroup;

std::vector<CardData> Cards(std::initializer_list<int> ids)
{
    std::vector<CardData> cards;
    for (int id : ids)
        cards.emplace_back(id);
    return cards;
}

SortedGroup Group(std::initializer_list<int> ids, int id, bool isRun = true)
{
    SortedGroup group(Cards(ids), isRun);
    group.Id = id;
    group.Hash = SortedGroup::GetHash(group.Cards);
    return group;
}

TEST(SortedGroupTest, HashSortsIdsNumerically)
{
    // Sorted as text the ids would give 16,3,4.
    EXPECT_EQ(SortedGroup::GetHash(Cards({ 16, 3, 4 })), "3,4,16");
    EXPECT_EQ(SortedGroup::GetHash({}), "");
}

TEST(SortedGroupTest, KeepsItsOwnCopyOfTheCards)
{
    auto cards = Cards({ 1, 2, 3 });
    SortedGroup group(cards, true);
    cards.clear();
    EXPECT_EQ(group.Count(), 3);
}

TEST(SortedGroupTest, ClashesOnASharedJokerButNotOnDifferentJokers)
{
    auto first = Group({ 4, 5, 52 }, 0);
    auto sharesJoker = Group({ 20, 33, 52 }, 1, false);
    auto otherJoker = Group({ 20, 33, 53 }, 2, false);
    EXPECT_TRUE(first.Clashes(&sharesJoker));
    EXPECT_FALSE(first.Clashes(&otherJoker));
    EXPECT_FALSE(first.Clashes(nullptr));
    EXPECT_FALSE(SortedGroup().Clashes(&first));
}

TEST(SortedGroupTest, ClashAnswerIsRememberedPerOtherId)
{
    // Both other groups have id 1. The first shares card 6, so true is remembered, and the
    // disjoint group then gets that answer too: groups compared with each other need distinct ids.
    auto first = Group({ 4, 5, 6 }, 0);
    auto other = Group({ 6, 19, 32 }, 1, false);
    EXPECT_TRUE(first.Clashes(&other));
    auto stranger = Group({ 40, 41, 42 }, 1);
    EXPECT_TRUE(first.Clashes(&stranger)) << "the memo keyed by id 1 answers";
}

TEST(SortedGroupTest, RunBoundsCountJokersAtTheEnds)
{
    // A joker behind 9 and 10 reaches 11, and one in front of 2 and 3 starts at 1.
    EXPECT_EQ(Group({ 21, 22, 52 }, 0).GetMaxNumberInRun(), 11);
    EXPECT_EQ(Group({ 52, 27, 28 }, 0).GetMinNumberInRun(), 1);
    EXPECT_EQ(Group({ 52, 53 }, 0).GetMaxNumberInRun(), 0);
    EXPECT_EQ(Group({ 52, 53 }, 0).GetMinNumberInRun(), 0);
}

TEST(SortedGroupTest, QueriesAndTextForms)
{
    auto group = Group({ 4, 52, 6 }, 3);
    EXPECT_TRUE(group.ContainsId(52));
    EXPECT_TRUE(group.Contains(CardData(6)));
    EXPECT_FALSE(group.ContainsId(5));
    EXPECT_TRUE(group.ContainsJoker());
    EXPECT_EQ(group.GetJokerIndex(), 1);
    EXPECT_EQ(group.GetCardIdAt(2), 6);
    EXPECT_EQ(Group({ 4, 5, 6 }, 0).GetJokerIndex(), -1);
    EXPECT_EQ(group.ToString(), "\u27645, *1, \u27647");
    EXPECT_EQ(group.ToJson(7).dump(), R"({"id":7,"cards":[4,52,6]})");
}

}

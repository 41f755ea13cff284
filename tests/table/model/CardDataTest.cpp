/*
 * Pins how a CardData derives its suit, number, value and text from a single integer id. A table
 * of ids checks the getters against the static lookups, and the later tests cover changing the id,
 * finding the other joker and comparing neighbours. Cards are built from bare ids, so no engine
 * set-up is needed.
 */
#include "table/model/CardData.h"

#include <gtest/gtest.h>

namespace {

using qb::CardData;
using qb::CardSuit;

struct CardCase {
    int id;
    CardSuit suit;
    int number;
    int sum;
    const char* text;
};

class CardIdentityTest : public testing::TestWithParam<CardCase> {};

TEST_P(CardIdentityTest, DerivesSuitNumberValueAndText)
{
    const auto& expected = GetParam();
    CardData card(expected.id);
    EXPECT_EQ(card.Suit(), expected.suit);
    EXPECT_EQ(card.Number(), expected.number);
    EXPECT_EQ(card.Sum(), expected.sum);
    EXPECT_EQ(card.ComparisonSum(), expected.sum);
    EXPECT_EQ(card.ToString(), expected.text);
    EXPECT_EQ(CardData::GetSuitFromId(expected.id), expected.suit);
    EXPECT_EQ(card.IsJoker(), expected.suit == CardSuit::Joker);
}

// Each suit covers thirteen ids, so 22 is Spades with number 22 - 13 + 1 = 10. Numbers 11 to 13
// count as 10 and jokers as 15. The last two rows fix the results just outside the deck: 54 counts
// on to number 3, and -1 gives number 0.
INSTANTIATE_TEST_SUITE_P(Deck, CardIdentityTest,
    testing::Values(CardCase { 0, CardSuit::Hearts, 1, 1, "\u2764A" },
        CardCase { 12, CardSuit::Hearts, 13, 10, "\u2764K" },
        CardCase { 13, CardSuit::Spades, 1, 1, "\u2660A" },
        CardCase { 22, CardSuit::Spades, 10, 10, "\u266010" },
        CardCase { 36, CardSuit::Diamonds, 11, 10, "\u2666J" },
        CardCase { 37, CardSuit::Diamonds, 12, 10, "\u2666Q" },
        CardCase { 38, CardSuit::Diamonds, 13, 10, "\u2666K" },
        CardCase { 39, CardSuit::Clubs, 1, 1, "\u2663A" },
        CardCase { 47, CardSuit::Clubs, 9, 9, "\u26639" },
        CardCase { 51, CardSuit::Clubs, 13, 10, "\u2663K" },
        CardCase { 52, CardSuit::Joker, 1, 15, "*1" },
        CardCase { 53, CardSuit::Joker, 2, 15, "*2" },
        CardCase { 54, CardSuit::Joker, 3, 15, "*2" },
        CardCase { -1, CardSuit::Hearts, 0, 0, "\u27640" }));

TEST(CardDataTest, SettingTheIdRecomputesSuitAndNumber)
{
    CardData card(0);
    card.SetId(50);
    EXPECT_EQ(card.Suit(), CardSuit::Clubs);
    EXPECT_EQ(card.Number(), 12);
}

TEST(CardDataTest, SumFromIdMatchesTheCardsValue)
{
    for (int id = 0; id <= 53; ++id)
        EXPECT_EQ(CardData::GetSumFromId(id), CardData(id).Sum()) << id;
}

TEST(CardDataTest, AlternateJokerSwapsJokersAndNamesTheFirstOtherwise)
{
    EXPECT_EQ(CardData::GetAlternateJokerId(52), 53);
    EXPECT_EQ(CardData::GetAlternateJokerId(53), 52);
    // An id that is not a joker gets the first joker, 52.
    EXPECT_EQ(CardData::GetAlternateJokerId(7), 52);
}

TEST(CardDataTest, NextValueComparesRanksOnly)
{
    EXPECT_TRUE(CardData(5).HasNextValue(CardData(4)));
    // Id 18 is the six of Spades and id 4 the five of Hearts, so a different suit does not matter.
    EXPECT_TRUE(CardData(18).HasNextValue(CardData(4)));
    EXPECT_FALSE(CardData(6).HasNextValue(CardData(4)));
    // Id 6 has number 7, two above 5, and one joker fills the gap. Two jokers likewise bridge from
    // 5 to 8.
    EXPECT_TRUE(CardData(6).HasNextValueWithJoker(CardData(4), 1));
    EXPECT_TRUE(CardData(7).HasNextValueWithJoker(CardData(4), 2));
    // With zero jokers this method refuses even a direct neighbour, which HasNextValue accepts
    // above.
    EXPECT_FALSE(CardData(5).HasNextValueWithJoker(CardData(4), 0));
    EXPECT_TRUE(CardData(4).HasSameSuit(CardData(10)));
    EXPECT_FALSE(CardData(4).HasSameSuit(CardData(17)));
}

}

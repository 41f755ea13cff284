/*
 * Checks the rules a table must keep and what happens when a server message breaks them. The first
 * tests work on a bare TableState: each takes the sound deal from Dealt, changes it and asks for
 * the breach, the allowed moves or the match with the server's hand. The last two send whole
 * messages through TableFixture, one that spoils the table and must log an error and request it
 * again, and one that leaves it sound and must do neither.
 */
#include "table/model/TableFixture.h"
#include "table/model/TableState.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// The player to move at the first open card, after a deal of a 52-card deck.
TableState Dealt()
{
    TableState table;
    table.SetHand({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51 });
    table.Discard = { 40 };
    table.CardsInDeck = 31;
    table.PassablePositions = { 0, 1 };
    return table;
}

struct BreachCase {
    const char* name;
    std::function<void(TableState&)> change;
    bool inPlay;
    int32_t deckSize;
    // Empty: the table holds together.
    const char* breach;
};

std::ostream& operator<<(std::ostream& out, const BreachCase& row) { return out << row.name; }

class TableStateBreachTest : public testing::TestWithParam<BreachCase> {};

// Only the first broken rule is reported, so a case that breaks several also fixes the order of
// the checks.
TEST_P(TableStateBreachTest, NamesTheFirstRuleBroken)
{
    auto table = Dealt();
    GetParam().change(table);
    const auto breach = table.Breach(GetParam().inPlay, GetParam().deckSize);
    if (*GetParam().breach == '\0')
        EXPECT_EQ(breach, std::nullopt);
    else
        EXPECT_EQ(breach, std::optional<std::string>(GetParam().breach));
}

// The opponent's hand is what the deck leaves over. Taking from the stock gives 52 - 11 - 30 - 1 =
// 10, and an empty pile gives 52 - 10 - 31 = 11; both hold. Stocks of 40 and 20 leave 1 and 21,
// which do not. Nine cards come with a stock of 32 so that only the hand is wrong, while twelve
// also leave the opponent 8, yet the hand is named first. With 54 cards, a stock of 33 leaves 10.
INSTANTIATE_TEST_SUITE_P(Rules, TableStateBreachTest, testing::Values(
    BreachCase { "ADealHolds", [](TableState&) { }, true, 52, "" },
    BreachCase { "AfterTakingFromTheStock", [](TableState& t) { t.ServerHand.push_back(25); t.CardsInDeck = 30; }, true, 52, "" },
    BreachCase { "TheOpponentAfterTakingThePile", [](TableState& t) { t.Discard.clear(); }, true, 52, "" },
    BreachCase { "ACardTwiceInTheHand", [](TableState& t) { t.ServerHand[9] = 1; }, true, 52, "card 1 is twice in the hand" },
    BreachCase { "ACardTwiceOnThePile", [](TableState& t) { t.Discard = { 40, 7, 40 }; }, false, 52, "card 40 is twice on the discard pile" },
    BreachCase { "ACardInTheHandAndOnThePile", [](TableState& t) { t.Discard.push_back(2); }, false, 52,
        "card 2 is both in the hand and on the discard pile" },
    BreachCase { "ANegativeStock", [](TableState& t) { t.CardsInDeck = -1; }, false, 52, "the stock holds -1 cards" },
    BreachCase { "NineCardsInPlay", [](TableState& t) { t.ServerHand.pop_back(); t.CardsInDeck = 32; }, true, 52,
        "the hand holds 9 cards, not 10 or 11" },
    BreachCase { "TwelveCardsInPlay", [](TableState& t) { t.ServerHand.push_back(3); t.ServerHand.push_back(4); }, true, 52,
        "the hand holds 12 cards, not 10 or 11" },
    BreachCase { "AnyHandBetweenHands", [](TableState& t) { t.ServerHand.clear(); }, false, 52, "" },
    BreachCase { "AStockTooLargeForTheDeck", [](TableState& t) { t.CardsInDeck = 40; }, true, 52,
        "a stock of 40 and a pile of 1 leave the opponent 1 of 52 cards" },
    BreachCase { "AStockTooSmallForTheDeck", [](TableState& t) { t.CardsInDeck = 20; }, true, 52,
        "a stock of 20 and a pile of 1 leave the opponent 21 of 52 cards" },
    BreachCase { "TheJokersInTheStock", [](TableState& t) { t.CardsInDeck = 33; }, true, 54, "" }));

// Seat 0 is to move. Passing needs the seat to be in PassablePositions, and TurnTaken divides the
// turn: takes are allowed before it is set and throws after.
TEST(TableStateTest, AMoveFitsTheTurnOfTheSeatToMoveOnly)
{
    auto table = Dealt();
    EXPECT_TRUE(table.FitsTheTurn(GameAction::Pass, 0));
    EXPECT_TRUE(table.FitsTheTurn(GameAction::TakeDeck, 0));
    EXPECT_FALSE(table.FitsTheTurn(GameAction::Throw, 0)) << "nothing taken yet";
    EXPECT_FALSE(table.FitsTheTurn(GameAction::TakeDiscard, 1)) << "not the seat to move";
    table.PassablePositions = { 1 };
    EXPECT_FALSE(table.FitsTheTurn(GameAction::Pass, 0)) << "the seat has passed already";
    table.TurnTaken = true;
    EXPECT_TRUE(table.FitsTheTurn(GameAction::Throw, 0));
    EXPECT_TRUE(table.FitsTheTurn(GameAction::ThrowIdle, 0));
    EXPECT_FALSE(table.FitsTheTurn(GameAction::TakeDeck, 0)) << "one take a turn";
}

// Reversing Cards changes the order but not the contents, so it still matches ServerHand; one card
// fewer does not.
TEST(TableStateTest, TheHandMatchesTheServersInAnyOrder)
{
    auto table = Dealt();
    std::reverse(table.Cards.begin(), table.Cards.end());
    EXPECT_TRUE(table.HandMatchesTheServer());
    table.Cards.pop_back();
    EXPECT_FALSE(table.HandMatchesTheServer());
}

// A move that reads well but leaves the table broken is applied, as the server has it,
// logged, and the table asked for once.
TEST_F(TableFixture, AMoveThatBreaksTheTableIsLoggedAndTheTableAskedFor)
{
    // The table is checked to be sound first and the log mark moved, so the breach and the single
    // g_12 can only come from the message below.
    StartHand(2, 0);
    ASSERT_EQ(game->TableBreach(), std::nullopt);
    ClearSent();
    // Eleven cards is a valid size after a take, so the repeated card 0 is what breaks the rules.
    json twice = HandOfTen();
    twice.push_back(0);
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "card_id", 25 }, { "cards_left", 30 }, { "pos", 0 }, { "hand", twice } });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "The table breaks its rules after a take from the stock: card 0 is twice in the hand"));
    EXPECT_EQ(SentCount("g_12"), 1u);
}

// The bot's take leaves it 52 - 10 - 30 - 1 = 11 cards, and its throw of 7 puts a second card on
// the pile and brings it back to 10. Card 7 must be in neither the player's hand nor the pile.
TEST_F(TableFixture, ADealAndAPlayedTurnHoldTogether)
{
    StartHand(2, 1);
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "cards_left", 30 }, { "pos", 1 }, { "hand", HandOfTen() } });
    Receive(json { { "_c", "g_6" }, { "result", 0 }, { "card_id", 7 }, { "pos", 1 }, { "cur_pos", 0 }, { "cards_left", 30 },
        { "passable", json::array() } });
    EXPECT_EQ(game->TableBreach(), std::nullopt);
    EXPECT_EQ(game->Table().Discard, (std::vector<int32_t> { 40, 7 }));
    EXPECT_FALSE(Console().ContainsText("breaks its rules"));
    EXPECT_EQ(SentCount("g_12"), 0u);
}

}
}

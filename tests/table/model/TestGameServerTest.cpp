/*
 * Calls the in-process game server directly and checks its JSON replies together with the hands,
 * stock and discard pile it keeps. Each fixture test begins after a join and a start, with the
 * deck unshuffled, so the card ids can be worked out by hand. Moves then change that shared state
 * in sequence, and many expectations depend on whose turn the earlier calls left it.
 */
#include "table/model/TestGameServer.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using nlohmann::json;

class TestGameServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The players are seated before the deal. The start reply is kept because a later test
        // compares it with the server's seats.
        server.Join();
        start = json::parse(server.StartGame());
    }

    TestGameServer server { 7 };
    json start;
};

TEST_F(TestGameServerTest, JoinSeatsTwoPlayersWithCostAndTarget)
{
    const auto reply = json::parse(server.Join());
    ASSERT_EQ(reply.at("players").size(), 2u);
    EXPECT_EQ(reply["players"][1]["pos"], 1);
    EXPECT_EQ(reply["players"][0]["score"], 0);
    EXPECT_GE(reply["game_cost"].get<int>(), 500);
    EXPECT_LE(reply["game_cost"].get<int>(), 1999);
    EXPECT_TRUE(reply["target_score"] == 50 || reply["target_score"] == 100);
    // The raw text is searched because a parsed json object sorts its keys, which would hide the
    // order sent. Position 1 is right after the opening brace, so players comes first.
    EXPECT_EQ(server.Join().find("\"players\""), 1u) << "keys in the server's order";
}

TEST_F(TestGameServerTest, StartDealsTheUnshuffledDeckFromTheTop)
{
    // Cards leave from the high end: 51 to 42 for seat 0, 41 to 32 for seat 1, then 31 face up.
    // That leaves 30 to 0 as the stock, with 30 on top.
    EXPECT_EQ(server.Seat(0).Hand, (std::vector<int32_t> { 51, 50, 49, 48, 47, 46, 45, 44, 43, 42 }));
    EXPECT_EQ(server.Seat(1).Hand, (std::vector<int32_t> { 41, 40, 39, 38, 37, 36, 35, 34, 33, 32 }));
    EXPECT_EQ(start["_c"], "g_1");
    EXPECT_EQ(start["open"], 31);
    EXPECT_EQ(start["cur_pos"], 0);
    EXPECT_EQ(start["hand"], json(server.Seat(1).Hand));
    // HandStatus is JSON text. Before any sync it counts the whole dealt hand as deadwood.
    EXPECT_EQ(json::parse(server.Seat(0).HandStatus)["deadwood"], json(server.Seat(0).Hand));
}

TEST_F(TestGameServerTest, TwoPassesRefuseTheDiscardUntilAStockTake)
{
    EXPECT_EQ(json::parse(server.Pass(0))["cur_pos"], 1);
    EXPECT_EQ(json::parse(server.Pass(1))["cur_pos"], 0);
    // Both seats have turned down card 31, so it is refused although it still lies on top. The
    // stock take below lifts the refusal and brings the stock from 31 cards to 30.
    EXPECT_EQ(json::parse(server.TakeDiscard(0, 31))["err"], "Cannot take from discard");
    const auto take = json::parse(server.TakeDeck(0));
    EXPECT_EQ(take["result"], 0);
    EXPECT_FALSE(take.contains("card")) << "seat 0's card is not named";
    EXPECT_EQ(take["cards_left"], 30);
    EXPECT_FALSE(server.DiscardDisabled());
}

TEST_F(TestGameServerTest, SecondPassOfTheSameSeatIsLogged)
{
    engine::ConsoleCapture console;
    server.Pass(0);
    server.Pass(0);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "Error at passing, already passed?"));
}

TEST_F(TestGameServerTest, TakeDiscardOnlyForTheTopCard)
{
    // Card 5 is not on top, so the reply is the bare code, with neither a result nor an error. The
    // hand is untouched: the valid take below brings it from 10 to 11.
    EXPECT_EQ(json::parse(server.TakeDiscard(0, 5)), json({ { "_c", "g_4" } }));
    const auto reply = json::parse(server.TakeDiscard(0, 31));
    EXPECT_EQ(reply["card"], 31);
    EXPECT_EQ(reply["result"], 0);
    EXPECT_EQ(server.Seat(0).Hand.size(), 11u);
    // Card 31 was the whole pile, so the same request now meets an empty one and gets a different
    // error.
    EXPECT_EQ(json::parse(server.TakeDiscard(1, 31))["err"], "No cards takable");
}

TEST_F(TestGameServerTest, ThrowOfACardNotHeldIsRefused)
{
    // Card 51 was dealt to seat 0, so seat 1 cannot throw it.
    EXPECT_EQ(json::parse(server.Throw(1, 51))["err"], "Card 51 not found in hand.");
    const auto reply = json::parse(server.Throw(1, 41));
    EXPECT_EQ(reply["card_id"], 41);
    EXPECT_EQ(reply["cur_pos"], 1) << "the turn passes from seat 0";
    EXPECT_FALSE(reply.contains("ended"));
}

TEST_F(TestGameServerTest, ThrowWithAnEmptyStockEndsTheHand)
{
    // Deals out the 31 cards left after the start. The next throw then finds no stock, which is
    // what ends the hand.
    server.DealFromDeck(static_cast<int>(server.Deck().size()));
    const auto reply = json::parse(server.Throw(0, 51));
    EXPECT_EQ(reply["cards_left"], 0);
    EXPECT_EQ(reply["ended"], true);
}

TEST_F(TestGameServerTest, IdleBeforeTakingDrawsTheStockTopOntoTheDiscard)
{
    // Both passes are needed: while passing is still open, an idle check counts as a pass instead
    // of drawing. They also bring the turn back to seat 0.
    server.Pass(0);
    server.Pass(1);
    engine::ConsoleCapture console;
    const auto reply = json::parse(server.IdleCheck());
    EXPECT_EQ(reply["_c"], "g_7");
    EXPECT_EQ(reply["removed_from_deck"], true);
    EXPECT_EQ(reply["card"], 30);
    EXPECT_EQ(server.DiscardPile().back(), 30);
    EXPECT_EQ(reply["pos"], 0);
    EXPECT_EQ(reply["cur_pos"], 1);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Warning, "Added to discard 30"));
}

TEST_F(TestGameServerTest, IdleWhilePassingIsAPassAndIdleAfterTakingThrowsTheTakenCard)
{
    EXPECT_EQ(json::parse(server.IdleCheck())["_c"], "g_3");
    // The idle pass moved the turn to seat 1. It takes card 30 and holds 11; the next idle check
    // throws that same card, which returns the hand to 10.
    server.TakeDeck(1);
    const auto reply = json::parse(server.IdleCheck());
    EXPECT_EQ(reply["card"], 30);
    EXPECT_FALSE(reply.contains("removed_from_deck"));
    EXPECT_EQ(server.Seat(1).Hand.size(), 10u);
}

TEST_F(TestGameServerTest, FinishAndSyncHandShapes)
{
    // The synced text is stored for seat 0, and seat 1's finish reads the opponent's deadwood back
    // from it.
    server.SyncHand(0, R"({"groups":[[1,2,3]],"deadwood":[9]})");
    const json claim = { { "groups", json::array() }, { "thrown", 12 }, { "deadwood", json::array() }, { "is_gin", true } };
    const auto reply = json::parse(server.FinishHand(1, claim));
    EXPECT_EQ(reply["is_gin"], true);
    EXPECT_EQ(reply["opponent_deadwood"], json({ 9 }));
    EXPECT_EQ(reply["undercut"], false);
    // Text that is not JSON still gets a g_9 reply.
    EXPECT_EQ(json::parse(server.SyncHand(1, "x"))["_c"], "g_9");
}

TEST(TestGameServerRegistration, FirstServerRegistersLaterOnesDoNot)
{
    // Expects no server to be registered at this point; one left over from another test would keep
    // the first from becoming the instance.
    TestGameServer first;
    TestGameServer second;
    EXPECT_EQ(TestGameServer::Instance(), &first);
    EXPECT_FALSE(second.IsRegistered());
}

}
}

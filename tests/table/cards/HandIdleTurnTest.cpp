// A turn that runs out is played by the server: the hand on the table follows the take
// and the throw it makes for the player, as the table model does.
#include "table/cards/HandTableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qb::test {
namespace {

using json = nlohmann::json;

const std::vector<int> Ten { 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 };

std::vector<int> Sorted(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The card must be in ids, as erasing at end() is undefined. The list comes back as json, ready
// for a message, and turns into a vector again where Sorted takes it.
json Without(std::vector<int> ids, int card)
{
    ids.erase(std::find(ids.begin(), ids.end(), card));
    return ids;
}

struct IdleTurn {
    const char* name;
    bool tookAlready; // the player had taken the open card before the time ran out
    int thrown;
};

class HandIdleTurn : public HandTable, public testing::WithParamInterface<IdleTurn> {
protected:
    // The g_5 reply to a take by seat 0. The hand is the one after the take, and 28 is the stock
    // of 29 less that card.
    static json Take(int card, const std::vector<int>& hand)
    {
        return { { "_c", "g_5" }, { "result", 0 }, { "card_id", card }, { "cards_left", 28 }, { "pos", 0 }, { "hand", hand } };
    }
    // The g_6 reply, which also passes the turn: cur_pos is 1. nc carries the same HashXor mask as
    // in the sync message.
    static json Throw(int card, const json& hand, int stockLeft)
    {
        return { { "_c", "g_6" }, { "result", 0 }, { "card_id", card }, { "pos", 0 }, { "cur_pos", 1 }, { "cards_left", stockLeft },
            { "nc", 12 ^ GameManager::HashXor }, { "passable", json::array() }, { "ended", false }, { "hand", hand } };
    }
};

// In neither the hand nor the pile, and not the 25 the sync announces, so the stock's card has to
// take its id from the reply.
constexpr int StockCard = 11;

TEST_P(HandIdleTurn, TheServersThrowLeavesTheFanAndLandsOnThePile)
{
    const IdleTurn& turn = GetParam();
    std::vector<int> held = Ten;
    if (turn.tookAlready) {
        held.push_back(7);
        // The open card 7 is already in the hand, so the pile holds 40 alone and the stock still
        // has 29.
        SyncTable(held, json::array({ 40 }), 29, 0);
        ASSERT_EQ(game->State(), GameState::MyThrow);
    } else {
        SyncTable(held, json::array({ 40, 7 }), 29, 0);
        ASSERT_EQ(game->State(), GameState::MyTurn);
        held.push_back(StockCard);
        Receive(Take(StockCard, held));
        Run(0.3);
        EXPECT_EQ(Sorted(HandIds()), Sorted(held)) << "the stock's card came into the fan";
        EXPECT_EQ(static_cast<int>(game->Deck()->Count()), 28);
    }
    Receive(Throw(turn.thrown, Without(held, turn.thrown), turn.tookAlready ? 29 : 28));
    Run(1.0);

    const auto left = Sorted(Without(held, turn.thrown));
    EXPECT_EQ(Sorted(HandIds()), left) << "the fan never keeps the thrown card";
    EXPECT_EQ(Sorted(ModelIds()), left);
    ASSERT_FALSE(discard->StackIds().empty());
    EXPECT_EQ(discard->StackIds().back(), turn.thrown) << "the card lies on the pile";
    EXPECT_EQ(PileCards().size(), discard->StackIds().size());
    EXPECT_EQ(game->State(), GameState::EnemyTurn);
    EXPECT_EQ(SentCount("g_12"), 0u) << "the table agrees with the server";
    // The throw was the server's; the client must not send one of its own.
    EXPECT_EQ(SentCount("g_6"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Turns, HandIdleTurn,
    testing::Values(IdleTurn { "TakenFromTheStockAndThrown", false, StockCard },
        IdleTurn { "TakenFromTheStockAndAnotherThrown", false, 42 }, IdleTurn { "ThrownAfterThePlayersOwnTake", true, 19 }),
    [](const testing::TestParamInfo<IdleTurn>& info) { return std::string(info.param.name); });

// Shares the fixture for its Throw helper. A TEST_F has no parameter, so GetParam must not be
// called here.
TEST_F(HandIdleTurn, ACardThePlayerHoldsWhenTheServerThrowsItIsGoneFromTheFan)
{
    std::vector<int> held = Ten;
    held.push_back(7);
    SyncTable(held, json::array({ 40 }), 29, 0);
    Card* card = hand->FindCard(33);
    ASSERT_NE(card, nullptr);
    const engine::Vector3 grip = GripOf(card);
    // The server's throw arrives while card 33 is held; the pointer then still goes above the line
    // and lets go there, as it would for a throw.
    DragWithPause(grip, grip + engine::Vector3 { 0, 1, 0 }, AboveTheLine(grip.x), 6, [&] {
        Receive(Throw(33, Without(held, 33), 29));
        Run(0.1);
    });
    Run(1.0);
    const auto left = Sorted(Without(held, 33));
    EXPECT_EQ(Sorted(HandIds()), left);
    EXPECT_EQ(hand->CardCount(), 10);
    EXPECT_EQ(hand->CardBeingDragged(), nullptr);
    EXPECT_EQ(discard->StackIds().back(), 33);
    EXPECT_EQ(SentCount("g_6"), 0u) << "the release of a card already thrown sends nothing";
}

}
}

// Whole hands over TCP against the development server, the client started as it starts
// itself and the player's hand played only by pointer gestures on the table: the stock
// and the open card dragged into the fan, discards dragged above the throw line, the
// pass and knock buttons tapped. The bot plays the other seat.
#include "net/NetworkManager.h"
#include "support/TableGameRun.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qb::test {
namespace {

using json = nlohmann::json;

struct Match {
    const char* name;
    uint32_t seed;
    int targetPoints;
    // The player lets every n-th turn run out, and the server plays it (0: never).
    int idleEvery { 0 };
};

class HandPlayTest : public testing::TestWithParam<Match> {
protected:
    void SetUp() override
    {
        table.run.beforeStart = [this] {
            events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) { Heard(message); });
            events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
                if (state != GameState::MyTurn)
                    comparedThisTurn = idlesThisTurn = false;
            });
            events += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef&) { ++handsEnded; });
        };
        table.Start(std::string("hand-") + GetParam().name);
        game = GameManager::Instance();
    }

    void TearDown() override
    {
        events.Reset();
        table.Stop();
    }

    void Heard(const json& message)
    {
        const std::string code = message.value("_c", "");
        if (message.contains("result") && message["result"] != 0 && code != "us_0" && code != "re_0")
            refused.push_back(message);
        if ((code == "g_5" || code == "g_6") && message.value("pos", -1) == 0 && idlesThisTurn)
            ++idledTurns;
    }

    // In the player's turn the server waits for the player: the client's table is then the
    // server's, the hand in any order, the pile and the stock card by card.
    void ExpectTableAsTheServerHasIt()
    {
        auto& serverTable = table.ServerTable();
        auto client = PointerPlayer::HandIds();
        auto server = serverTable.Hand(devserver::GinTable::HumanSeat);
        std::sort(client.begin(), client.end());
        std::sort(server.begin(), server.end());
        EXPECT_EQ(client, server) << "the hand's card objects";
        EXPECT_EQ(game->DiscardArea()->StackIds(), serverTable.DiscardPile()) << "the discard pile's card objects";
        EXPECT_EQ(static_cast<int>(game->Deck()->Count()), static_cast<int>(serverTable.Stock().size())) << "the stock's card objects";
        ++comparisons;
    }

    // One step of the player's side, by the state the table is in.
    void Play()
    {
        if (!table.AwaitsMove())
            return;
        const bool turnStarts = game->State() == GameState::MyTurn && !comparedThisTurn && table.player->ReadyToMove();
        if (turnStarts && !ActionDispatcher::Instance()->PendingCount()) {
            comparedThisTurn = true;
            ExpectTableAsTheServerHasIt();
            idlesThisTurn = GetParam().idleEvery > 0 && ++turns % GetParam().idleEvery == 0;
        }
        // The turn timer runs out twice (extra time, then the server's move).
        if (game->State() == GameState::MyTurn && idlesThisTurn)
            return;
        table.Move();
    }

    TableGameRun table { 1.0 / 60 };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    GameManager* game { nullptr };
    std::vector<json> refused;
    bool comparedThisTurn { false };
    bool idlesThisTurn { false };
    int turns { 0 };
    int comparisons { 0 };
    int handsEnded { 0 };
    int idledTurns { 0 };
};

TEST_P(HandPlayTest, ThePlayersGesturesPlayWholeHandsInStepWithTheServer)
{
    auto start = TableGameRun::MatchRequest(GetParam().seed, GetParam().targetPoints, true);
    // The bot thinks as a player would: its moves come after the deal and the landings.
    start.Put("bot_delay", 5.0);
    table.SignInAndStartMatch(start);
    ASSERT_TRUE(table.run.RunUntil([&] { return game->Session().IsGameRunning; }, 60));
    ASSERT_TRUE(table.run.RunUntil([&] {
        Play();
        return game->State() == GameState::PostGame;
    }, 3600)) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
    EXPECT_GT(comparisons, 3) << "the table was compared at the start of the player's turns";
    if (GetParam().idleEvery > 0) {
        EXPECT_GE(table.server.CountReceived("g_7"), 2u) << "a turn ran out";
        EXPECT_GE(idledTurns, 1) << "the server played a turn for the player";
    }
    EXPECT_GE(handsEnded, 1);
    auto& serverTable = table.ServerTable();
    EXPECT_EQ(game->Me()->Points, serverTable.Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, serverTable.Points(devserver::GinTable::BotSeat));
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, HandPlayTest,
    testing::Values(Match { "OneHand", 4, 1 }, Match { "SeveralHands", 5, 100 }, Match { "IdleTurns", 6, 1, 2 }),
    [](const testing::TestParamInfo<Match>& info) { return std::string(info.param.name); });

}
}

// The table page over TCP against the development server: the player joins a listed
// table, waits alone until the page asks for the bot, is readied by the countdown, plays
// hands by pointer (the cards dragged, pass, knock and gin the page's buttons) and leaves
// through the menu's prompt.
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "foundation/StorageManager.h"
#include "net/LobbyServices.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "support/ClientRun.h"
#include "support/ServerAnswers.h"
#include "support/PointerPlayer.h"
#include "support/ScriptedMatch.h"
#include "support/UiInput.h"
#include "table/model/GameManager.h"
#include "table/screen/TableLeavePrompt.h"
#include "table/screen/TableView.h"
#include "table/screen/WaitingForPlayers.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace qb::test {
namespace {

using json = nlohmann::json;

class TableIntegrationTest : public testing::Test {
protected:
    static constexpr int BotDelay = 1;

    void SetUp() override
    {
        preferences = ClientRun::FreshPreferences("table");
        ASSERT_TRUE(server.Start());
        server.WithState([](devserver::ServerState& state) { state.botDelay = BotDelay; });
        answers.StartReturningClient(preferences);
        navigator = run.Navigator();
        view = navigator->Find<TableView>(ViewKey::Table);
        ASSERT_NE(view, nullptr);
        game = GameManager::Instance();
        // The player passes on the opening card whenever passing is allowed.
        player.emplace(*view);
        player->passWhenAllowed = true;
        events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) {
            if (message.contains("result") && message["result"] != 0 && message.value("_c", "") != "re_0")
                refused.push_back(message);
        });
    }

    void TearDown() override
    {
        events.Reset();
        player.reset();
        answers.Stop();
        run.Stop();
        server.Stop();
        std::filesystem::remove(preferences);
    }

    // Runs the client until the condition holds, for at most that long on its clock.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 600) { return run.RunUntil(condition, seconds); }

    // Joins a listed table and lets the page seat the bot and ready the player.
    void SitDownWithTheBot()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        run.CloseFirstLaunchPopups();
        LobbyServices::GetTableListOfSaloon(1);
        int tableId = 0;
        ASSERT_TRUE(StepUntil([&] { return (tableId = FreeListedTable(server)) != 0; }));
        LobbyServices::JoinTable(tableId);
        ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table) && game->Session().IsGameRunning; }));
    }

    devserver::GinTable* ServerTable()
    {
        devserver::GinTable* table = nullptr;
        server.WithState([&](devserver::ServerState& state) {
            const auto found = state.tables.find(UserManager::Instance()->ProfileId);
            table = found == state.tables.end() ? nullptr : found->second.get();
        });
        return table;
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    ClientRun run { 1.0 / 60 };
    ServerAnswers answers { run, server };
    const engine::ManualClock& clock { run.clock };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    ViewManager* navigator { nullptr };
    TableView* view { nullptr };
    GameManager* game { nullptr };
    // Every take and discard is a drag of the table's cards, every pass, knock and gin a button.
    std::optional<PointerPlayer> player;
    std::vector<json> refused;
};

TEST_F(TableIntegrationTest, JoinsWaitsForTheBotPlaysWithTheButtonsAndLeavesThroughThePrompt)
{
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
    run.CloseFirstLaunchPopups();
    // A bonus has raised the balance since the account was made.
    const int32_t me = UserManager::Instance()->ProfileId;
    server.WithState([&](devserver::ServerState& state) { state.accounts.Find(me)->chips = 6250; });
    UserManager::Instance()->SetChips(6250);
    LobbyServices::GetTableListOfSaloon(1);
    int tableId = 0;
    ASSERT_TRUE(StepUntil([&] { return (tableId = FreeListedTable(server)) != 0; }));
    LobbyServices::JoinTable(tableId);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table); }));
    ASSERT_TRUE(view->waitingForPlayers->Owner()->ActiveSelf());
    EXPECT_EQ(view->waitingForPlayers->CurrentState(), WaitingForPlayers::WaitingForPlayerState::WaitingForOpponent);
    EXPECT_EQ(game->Session().Players.size(), 1u);
    ASSERT_NE(game->Me(), nullptr);
    EXPECT_EQ(game->Me()->Chips, 6250) << "the seat shows the balance the lobby header shows";

    // Alone: the page asks for the bot between 6 and 10 s, then counts 5 s and readies the player.
    const double joined = engine::Time::RealTime();
    // Timed when the client sends it: the server's thread may take it a few frames later.
    ASSERT_TRUE(StepUntil([&] { return console.ContainsText(R"(S: {"_c":"tb_20"})"); }));
    const double asked = engine::Time::RealTime() - joined;
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("tb_20") == 1; }));
    EXPECT_GE(asked, BotDelay + 5 - 0.1);
    EXPECT_LE(asked, BotDelay + 9 + 0.2);
    ASSERT_TRUE(StepUntil([&] { return game->Session().Players.size() == 2; }));
    EXPECT_EQ(view->waitingForPlayers->CurrentState(), WaitingForPlayers::WaitingForPlayerState::PlayersInTable);
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("lo_15") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning; }));

    // Three hands: the page sends "tb_1" between them by itself.
    ASSERT_TRUE(StepUntil([&] {
        player->Move();
        return game->Session().CurrentRound >= 3 && game->InPlayingState();
    }, 3600)) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
    EXPECT_EQ(server.CountReceived("tb_1"), 2u);
    EXPECT_GT(player->passes, 0);
    EXPECT_FALSE(player->claims.empty()) << "a hand ended by the player's knock or gin";

    auto* table = ServerTable();
    ASSERT_TRUE(table && game->Me() && game->Opponent());
    EXPECT_EQ(game->Me()->Points, table->Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, table->Points(devserver::GinTable::BotSeat));

    // Leaving a running game asks first.
    player->Hold();
    ASSERT_TRUE(Tap(view->Owner(), "Menu"));
    clock.Advance(0.6);
    ASSERT_TRUE(Tap(view->Owner(), "Leave"));
    clock.Advance(0.6);
    ASSERT_TRUE(view->_leavePrompt->Owner()->ActiveSelf());
    EXPECT_EQ(server.CountReceived("tb_2"), 0u);
    ASSERT_TRUE(Tap(view->_leavePrompt->Owner(), "Leave"));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("tb_2") == 1 && navigator->IsOpen(ViewKey::Lobby); }));
    EXPECT_FALSE(game->Session().IsGameRunning);
}

// The player sits still: each turn that runs out is played by the server (a pass on the
// opening card, later a take from the stock and a discard), and the client applies it as
// the server says; then the player plays on by pointer.
TEST_F(TableIntegrationTest, ATurnThatRunsOutIsPlayedByTheServerAndPlayGoesOn)
{
    int throwsForThePlayer = 0;
    events += NetworkManager::OnReadMessage.Subscribe([&](const json& message) {
        throwsForThePlayer += message.value("_c", "") == "g_6" && message.value("pos", -1) == game->Session().MyPosition;
    });
    SitDownWithTheBot();
    player->Hold();

    struct Table {
        std::vector<int> hand, discard;
        size_t stock { 0 };
    };
    auto sorted = [](std::vector<int> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    auto serverTable = [&] {
        Table table;
        server.WithState([&](devserver::ServerState& state) {
            const auto& gin = *state.tables.at(UserManager::Instance()->ProfileId);
            table = { sorted(gin.Hand(devserver::GinTable::HumanSeat)), gin.DiscardPile(), gin.Stock().size() };
        });
        return table;
    };
    for (int idled = 1; idled <= 2; ++idled) {
        // Back to the player once the bot's discard has landed: the server waits for them.
        ASSERT_TRUE(StepUntil([&] {
            return throwsForThePlayer >= idled && game->State() == GameState::MyTurn && PointerPlayer::HandAtRest();
        }, 1200)) << "stuck in " << ToString(game->State()) << " after " << throwsForThePlayer << " turns played for the player";
        const Table expected = serverTable();
        std::vector<int> modelHand;
        for (const CardData& card : game->Cards())
            modelHand.push_back(card.Id());
        EXPECT_EQ(sorted(modelHand), expected.hand) << "the model holds the hand the server left";
        EXPECT_EQ(sorted(PointerPlayer::HandIds()), expected.hand) << "the fan holds the hand the server left";
        EXPECT_EQ(game->Discard(), expected.discard);
        EXPECT_EQ(static_cast<size_t>(game->CardsInDeck()), expected.stock);
    }

    // The player takes and discards again.
    const size_t discardsBefore = server.CountReceived("g_6");
    ASSERT_TRUE(StepUntil([&] {
        player->Move();
        return server.CountReceived("g_6") > discardsBefore;
    }, 600)) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
}

}
}

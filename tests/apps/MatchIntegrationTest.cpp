// Whole matches over TCP against the development server's bot on the client's own table
// page: the player's cards are moved by pointer, every hand ends with the reveal on the
// table, every match with the post-game panel, after which the table waits again: Ready
// there is the rematch, Leave the way back to the lobby. After every hand the seats show
// the server's totals. A player at a listed table waits alone for the bot, chats and
// leaves a running game through the menu's prompt.
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Lobby.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "foundation/ServerRequest.h"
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
#include "table/screen/Avatar.h"
#include "table/screen/ChatBalloon.h"
#include "table/screen/TableLeavePrompt.h"
#include "table/screen/WaitingForPlayers.h"
#include "table/screen/TableView.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace qb::test {
namespace {

using json = nlohmann::json;

class MatchIntegrationTest : public testing::Test {
protected:
    static constexpr int TargetPoints = 40;
    // Long enough on the client's clock for a whole match against the bot's delays.
    static constexpr double MatchSeconds = 3600;

    void SetUp() override
    {
        preferences = ClientRun::FreshPreferences("match");
        ASSERT_TRUE(server.Start());
        answers.StartReturningClient(preferences);
        network = run.Network();
        navigator = run.Navigator();
        view = navigator->Find<TableView>(ViewKey::Table);
        ASSERT_NE(view, nullptr);
        game = GameManager::Instance();
        player.emplace(*view);
        events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
            if (state == GameState::BetweenRounds || state == GameState::PostGame)
                CompareScores();
            if (state == GameState::PostGame)
                ++panelsShown;
        });
        events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) {
            const std::string code = message.value("_c", "");
            if (message.contains("result") && message["result"] != 0 && code != "re_0" && code != "us_0")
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

    // Signs in to the lobby and closes the popups it opens on a first launch.
    void SignInToTheLobby()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        run.CloseFirstLaunchPopups();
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

    // The points the seat shows against the server's points for that seat.
    void CompareScores()
    {
        auto* table = ServerTable();
        if (!table)
            return;
        for (bool own : { true, false }) {
            auto* seat = dynamic_cast<Avatar*>((own ? view->_avatarPlayer : view->_avatarEnemy).Get());
            ASSERT_NE(seat, nullptr);
            EXPECT_EQ(seat->Points(), table->Points(own ? devserver::GinTable::HumanSeat : devserver::GinTable::BotSeat))
                << (own ? "the player's" : "the bot's") << " seat after hand " << handsCompared;
        }
        ++handsCompared;
    }

    static std::string Balloon(const Avatar* seat)
    {
        return seat->chatBalloon->Owner()->ActiveInHierarchy() ? seat->chatBalloon->_textMessage->GetText() : std::string();
    }
    Avatar* Seat(bool own) const { return dynamic_cast<Avatar*>((own ? view->_avatarPlayer : view->_avatarEnemy).Get()); }

    // Opens the chat panel with its button and taps an entry of it.
    ::testing::AssertionResult ChatEntry(const char* container, size_t index)
    {
        if (!TapOnTable("Chat Button"))
            return ::testing::AssertionFailure() << "no chat button";
        for (int frame = 0; frame < 30; ++frame)
            clock.Step();
        engine::LayoutRebuilder::RebuildAll();
        auto* entries = FindObject(view->Owner(), container);
        if (!entries || entries->ChildCount() <= index)
            return ::testing::AssertionFailure() << "no entry " << index << " in " << container;
        TapAt(ScreenCenterOf(entries->Child(index)));
        return ::testing::AssertionSuccess();
    }

    bool Shown(const char* name) const
    {
        auto* object = FindObject(view->Owner(), name);
        return object && object->ActiveInHierarchy();
    }
    bool TapOnTable(const char* name) const { return Tap(view->Owner(), name); }

    // Plays until the match's post-game panel has shown and the table waits for the next.
    ::testing::AssertionResult PlayTheMatch()
    {
        const int panels = panelsShown;
        const bool ended = StepUntil([&] {
            player->Move();
            return panelsShown > panels && game->State() == GameState::Unstated && Shown("Ready")
                && !view->_postGame->Owner()->ActiveSelf();
        }, MatchSeconds);
        if (!ended)
            return ::testing::AssertionFailure() << "stuck in " << ToString(game->State());
        return ::testing::AssertionSuccess();
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    ClientRun run { 1.0 / 60 };
    ServerAnswers answers { run, server };
    const engine::ManualClock& clock { run.clock };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    NetworkManager* network { nullptr };
    ViewManager* navigator { nullptr };
    TableView* view { nullptr };
    GameManager* game { nullptr };
    std::vector<json> refused;
    std::optional<PointerPlayer> player;
    int handsCompared { 0 };
    int panelsShown { 0 };
};

TEST_F(MatchIntegrationTest, MatchesRunThroughTheRevealAndThePanelToARematchAndBackToTheLobby)
{
    SignInToTheLobby();
    ServerRequest start("dv_1");
    start.Put("seed", 7);
    start.Put("target_points", TargetPoints);
    start.Put("bot_knocks", true);
    start.Put("bot_delay", 5.0);
    network->SendRequest(start);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table) && game->Session().IsGameRunning; }));

    ASSERT_TRUE(PlayTheMatch());
    EXPECT_TRUE(ServerTable()->MatchOver());
    const int firstMatchHands = handsCompared;
    EXPECT_GE(firstMatchHands, 1);

    ASSERT_TRUE(TapOnTable("Ready"));
    ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning && !ServerTable()->MatchOver(); }));
    EXPECT_EQ(server.CountReceived("lo_15"), 1u);
    ASSERT_TRUE(PlayTheMatch());
    EXPECT_GT(handsCompared, firstMatchHands);

    ASSERT_TRUE(TapOnTable("Leave"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Lobby); }));
    EXPECT_EQ(server.CountReceived("tb_2"), 1u);
    EXPECT_FALSE(game->Session().IsGameRunning);
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
}

// A listed table of the lobby: alone, the page asks for the bot and readies the player by
// itself; the hands are played by pointer alone, a chat line and an emoji come back from
// the server, and the player leaves the running game through the menu and its prompt.
TEST_F(MatchIntegrationTest, AtAListedTableThePlayerGetsTheBotPlaysByPointerChatsAndLeavesThroughThePrompt)
{
    constexpr int BotDelay = 1;
    server.WithState([](devserver::ServerState& state) { state.botDelay = BotDelay; });
    SignInToTheLobby();
    LobbyServices::GetTableListOfSaloon(1);
    int tableId = 0;
    ASSERT_TRUE(StepUntil([&] { return (tableId = FreeListedTable(server)) != 0; }));
    LobbyServices::JoinTable(tableId);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table) && game->Me() != nullptr; }));
    ASSERT_TRUE(view->waitingForPlayers->Owner()->ActiveSelf());
    EXPECT_EQ(view->waitingForPlayers->CurrentState(), WaitingForPlayers::WaitingForPlayerState::WaitingForOpponent);

    // Alone: the bot is asked for 6 to 10 s after sitting down, then the countdown readies the player.
    const double joined = engine::Time::RealTime();
    // Timed when the client sends it: the server's thread may take it a few frames later.
    ASSERT_TRUE(StepUntil([&] { return console.ContainsText(R"(S: {"_c":"tb_20"})"); }));
    const double asked = engine::Time::RealTime() - joined;
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("tb_20") == 1; }));
    EXPECT_GE(asked, BotDelay + 5 - 0.1);
    EXPECT_LE(asked, BotDelay + 9 + 0.2);
    ASSERT_TRUE(StepUntil([&] { return game->Session().Players.size() == 2 && Seat(false)->GetPlayer(); }));
    ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning; }));
    EXPECT_EQ(server.CountReceived("lo_15"), 1u) << "the countdown's own ready";

    // A line and an emoji from the chat panel, each shown over the player's seat once the server relays it.
    ASSERT_TRUE(ChatEntry("Chat Lines", 0));
    ASSERT_TRUE(StepUntil([&] { return !Balloon(Seat(true)).empty(); }));
    EXPECT_EQ(server.CountReceived("tb_6"), 1u);
    ASSERT_TRUE(ChatEntry("Emojis", 0));
    ASSERT_TRUE(StepUntil([&] { return Seat(true)->_emojiContainer->ChildCount() == 1; }));
    EXPECT_EQ(server.CountReceived("tb_7"), 1u);

    // Two whole hands and the deal of the third, every move by pointer.
    player->passWhenAllowed = true;
    ASSERT_TRUE(StepUntil([&] {
        player->Move();
        return handsCompared >= 2 && game->InPlayingState();
    }, MatchSeconds)) << "stuck in " << ToString(game->State());
    EXPECT_GT(player->passes, 0);
    EXPECT_EQ(server.CountReceived("tb_1"), 2u) << "the page deals each next hand by itself";
    auto* table = ServerTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Seat(true)->Points(), table->Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(Seat(false)->Points(), table->Points(devserver::GinTable::BotSeat));

    // Leaving a running game asks first.
    player->Hold();
    ASSERT_TRUE(TapOnTable("Menu"));
    clock.Advance(0.6);
    ASSERT_TRUE(TapOnTable("Leave"));
    clock.Advance(0.6);
    ASSERT_TRUE(view->_leavePrompt->Owner()->ActiveSelf());
    EXPECT_EQ(server.CountReceived("tb_2"), 0u);
    ASSERT_TRUE(Tap(view->_leavePrompt->Owner(), "Leave"));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("tb_2") == 1 && navigator->IsOpen(ViewKey::Lobby); }));
    EXPECT_FALSE(game->Session().IsGameRunning);
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
}

}
}

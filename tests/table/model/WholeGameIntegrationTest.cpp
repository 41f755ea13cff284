// Whole games over TCP against the development server: the client signs in as a guest,
// is seated against the server's bot and plays to the end of the match. The test plays
// the player's side through the calls the hand, the piles and the table controls make.
#include "account/AccountAnswers.h"
#include "net/ConnectionScreens.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "foundation/ServerRequest.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "net/TableServices.h"
#include "net/UserActionDispatcher.h"
#include "net/UserServices.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "support/NavigatorRig.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/TableAnswers.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

namespace qb::test {
namespace {

using json = nlohmann::json;

class StandInScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

struct Scenario {
    const char* name;
    uint32_t seed;
    int targetPoints;
    bool botKnocks;
    // The player knocks from this hand on (1: from the first).
    int playerKnocksFromHand;
    std::vector<std::string> endings;
};

std::ostream& operator<<(std::ostream& out, const Scenario& scenario) { return out << scenario.name; }

class WholeGameTest : public testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path()
            / ("qb-game-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().seed) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        platform::SocialNetwork::Install(std::make_shared<platform::LocalSocialNetwork>());
        platform::IdentityService::Install(std::make_shared<platform::LocalIdentityService>());
        platform::AppleSignIn::Install(std::make_shared<platform::LocalAppleSignIn>());
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        AccountRepliesSeam.Install(std::make_shared<AccountRepliesAnswer>());
        TableRepliesSeam.Install(std::make_shared<TableModelReplies>());
        TableResetSeam.Install(std::make_shared<TableModelReset>());
        TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());

        auto* systems = engine::GameObject::Create("Systems");
        network = systems->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        systems->AddComponent<UserActionDispatcher>();
        systems->AddComponent<ActionDispatcher>();
        auto* timer = systems->AddComponent<TurnController>();

        auto rig = qb::test::NavigatorRig::Create();
        navigator = rig.navigator;
        auto* pages = rig.pages;
        auto* popups = rig.popups;
        auto* login = engine::GameObject::Create("Login", pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Table, ViewKey::Disconnected, ViewKey::Reconnect })
            AddScreen(key, pages);
        AddScreen(ViewKey::Alert, popups);
        navigator->SetStartingViewKey(ViewKey::Login);

        game = GameManager::Instance();
        game->SetTurnController(timer);
        events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) { Heard(message); });
        events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
            visited.insert(state);
            states.push_back(state);
            waiting = false;
        });
        events += GameManager::OnGameFinished.Subscribe([this](const std::shared_ptr<EndingResponse>& ending) { Finished(*ending); });
        clock.Step();
    }

    void TearDown() override
    {
        events.Reset();
        engine::Application::ResetForTests();
        engine::MainThread::Drain();
        platform::SocialNetwork::Install(nullptr);
        platform::IdentityService::Install(nullptr);
        platform::AppleSignIn::Install(nullptr);
        server.Stop();
        std::filesystem::remove(preferences);
    }

    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(ViewKeyName(key), canvas)->AddComponent<StandInScreen>();
        screen->SetKey(key);
        navigator->AddView(screen);
    }

    bool StepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }

    // Every reply the server sends must be a success; the lobby's join reply seats the
    // player (the lobby dispatcher's part).
    void Heard(const json& message)
    {
        const std::string code = message.value("_c", "");
        if (message.contains("result") && message["result"] != 0 && code != "us_0" && code != "re_0")
            refused.push_back(message);
        if (code == "lo_3")
            game->JoinedTable(TableData::FromJson(message.at("table")), Player::FromJsonArray(message.at("players")), message.at("pos"));
        if (code == "g_8" || code == "g_6")
            lastServerMessage = message;
    }

    void Finished(const EndingResponse& ending)
    {
        if (ending.EndType == GameEndType::NoCardsLeft)
            endings.push_back("no_cards");
        else if (ending.IsGin)
            endings.push_back("gin");
        else if (ending.Undercut)
            endings.push_back("undercut");
        else
            endings.push_back("knock");
    }

    std::vector<int> HandIds() const
    {
        std::vector<int> ids;
        for (const auto& card : game->Cards())
            ids.push_back(card.Id());
        return ids;
    }

    // One step of the player's side, by the state the table is in.
    void Play()
    {
        if (waiting)
            return;
        devserver::ScriptedPlayer player;
        player.knocks = game->CurrentRound >= GetParam().playerKnocksFromHand;
        switch (game->State()) {
        case GameState::Starting:
            game->CheckGameReady();
            break;
        case GameState::StackingDeck:
            game->OnDeckReady();
            break;
        case GameState::DealingCards:
            game->OnDealingCompleted();
            waiting = true;
            break;
        case GameState::EnemyThrowing:
            game->ThrowCompleted(true);
            break;
        case GameState::WinnerScreen:
            game->OnEndingAnimationEnded();
            break;
        case GameState::NoCardsLeft:
        case GameState::BetweenRounds:
            TableServices::ResumeGame();
            waiting = true;
            break;
        case GameState::MyTurn: {
            const int top = game->Discard().empty() ? -1 : game->GetTopDiscard();
            switch (player.ChooseTake(HandIds(), top, game->CanPass(), game->CanTakeFromDiscard())) {
            case devserver::ScriptedPlayer::Take::Pass:
                TableServices::Pass();
                break;
            case devserver::ScriptedPlayer::Take::Discard:
                takenFromDiscard = top;
                game->OnTakenFromDiscard(nullptr, top);
                break;
            case devserver::ScriptedPlayer::Take::Stock:
                takenFromDiscard = -1;
                game->OnTakenFromDeck();
                game->ChangeState(GameState::Taking);
                TableServices::TakeStack();
                break;
            }
            waiting = true;
            break;
        }
        case GameState::MyThrow: {
            const auto discard = player.ChooseDiscard(HandIds(), takenFromDiscard);
            if (discard.claim) {
                TableServices::Finish(nlohmann::ordered_json(*discard.claim));
            } else {
                game->RemoveCardFromHand(discard.card);
                game->ChangeState(GameState::Throwing);
                TableServices::Throw(discard.card);
            }
            waiting = true;
            break;
        }
        default:
            break;
        }
    }

    void SignInAndSit()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        const auto& scenario = GetParam();
        ServerRequest start("dv_1");
        start.Put("seed", scenario.seed);
        start.Put("target_points", scenario.targetPoints);
        start.Put("bot_knocks", scenario.botKnocks);
        network->SendRequest(start);
        ASSERT_TRUE(StepUntil([&] { return game->IsGameRunning; }));
    }

    bool PlayUntil(const std::function<bool()>& condition)
    {
        return StepUntil([&] {
            Play();
            return condition();
        });
    }

    devserver::GinTable& ServerTable()
    {
        devserver::GinTable* table = nullptr;
        server.WithState([&](devserver::ServerState& state) { table = state.tables.at(UserManager::Instance()->ProfileId).get(); });
        return *table;
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    NetworkManager* network { nullptr };
    ViewManager* navigator { nullptr };
    GameManager* game { nullptr };
    std::set<GameState> visited;
    std::vector<GameState> states;
    std::vector<std::string> endings;
    std::vector<json> refused;
    json lastServerMessage;
    int takenFromDiscard { -1 };
    bool waiting { false };
};

TEST_P(WholeGameTest, PlaysTheMatchToTheEnd)
{
    SignInAndSit();
    ASSERT_TRUE(PlayUntil([&] { return game->State() == GameState::PostGame; })) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
    if (!GetParam().endings.empty()) {
        EXPECT_EQ(endings, GetParam().endings);
    }
    for (GameState state : { GameState::Starting, GameState::StackingDeck, GameState::DealingCards, GameState::DealingFinished,
             GameState::WinnerScreen, GameState::PostGame })
        EXPECT_TRUE(visited.contains(state)) << ToString(state);
    auto& table = ServerTable();
    ASSERT_TRUE(game->Me() && game->Opponent());
    EXPECT_EQ(game->Me()->Points, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, table.Points(devserver::GinTable::BotSeat));
    EXPECT_EQ(game->LastEndingResponse->MyPoints, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_TRUE(game->LastEndingResponse->IsCompleted);
    EXPECT_EQ(game->IWonGame(), table.Points(0) > table.Points(1));
    EXPECT_EQ(game->CurrentRound, table.Round()) << "the match ended in the hand it was played";
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, WholeGameTest, testing::Values(
    Scenario { "Knock", 4, 1, true, 1, { "knock" } },
    Scenario { "Gin", 20, 1, true, 1, { "gin" } },
    Scenario { "Undercut", 1, 1, true, 1, { "undercut" } },
    Scenario { "StockRunsOut", 2, 1, false, 2, { "no_cards", "undercut" } },
    Scenario { "MatchToOneHundred", 5, 100, true, 1, {} }));

class ReconnectTest : public WholeGameTest {};

// The connection drops in the middle of a hand; the client reconnects, asks for the
// table and plays on from what the server says.
TEST_P(ReconnectTest, DroppedConnectionMidHandResyncsAndPlaysOn)
{
    SignInAndSit();
    ASSERT_TRUE(StepUntil([&] {
        if (game->State() == GameState::MyTurn && !waiting && game->CardsInDeck() < 25)
            return true;
        Play();
        return false;
    }));
    const size_t syncsBefore = server.CountReceived("g_12");
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return !network->IsConnected(); }));
    // What the reconnect screen does: connect again, then the device check leads the
    // account layer to resume the session ("sy_4"), whose reply asks for the table.
    network->Reconnect();
    ASSERT_TRUE(StepUntil([&] { return network->IsConnected(); }));
    UserServices::CheckDeviceUser();
    states.clear();
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("g_12") > syncsBefore && !states.empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(states.back(), GameState::MyTurn) << "the sync lands in the player's turn";
    auto& table = ServerTable();
    std::vector<int> serverHand = table.Hand(0);
    std::vector<int> clientHand = HandIds();
    EXPECT_EQ(clientHand, serverHand);
    EXPECT_EQ(game->Discard(), table.DiscardPile());
    EXPECT_EQ(game->CardsInDeck(), static_cast<int>(table.Stock().size()));
    EXPECT_EQ(game->NextInStack, table.Stock().back());
    ASSERT_TRUE(PlayUntil([&] { return game->State() == GameState::PostGame; }));
    EXPECT_EQ(game->Me()->Points, table.Points(0));
    EXPECT_EQ(game->Opponent()->Points, table.Points(1));
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, ReconnectTest, testing::Values(Scenario { "Reconnect", 6, 1, true, 1, {} }));

}
}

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
#include "engine/Time.h"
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

#include <algorithm>
#include <chrono>
#include <random>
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

class WholeGameRig : public testing::Test {
protected:
    explicit WholeGameRig(Scenario scenario) : scenario(std::move(scenario)) {}

    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path()
            / ("qb-game-" + std::to_string(::getpid()) + "-" + std::to_string(scenario.seed) + ".json");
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
        ++heard;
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
        player.knocks = game->Session().CurrentRound >= scenario.playerKnocksFromHand;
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
        ServerRequest start("dv_1");
        start.Put("seed", scenario.seed);
        start.Put("target_points", scenario.targetPoints);
        start.Put("bot_knocks", scenario.botKnocks);
        network->SendRequest(start);
        ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning; }));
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

    Scenario scenario;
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
    size_t heard { 0 };
    int takenFromDiscard { -1 };
    bool waiting { false };
};

class WholeGameTest : public WholeGameRig, public testing::WithParamInterface<Scenario> {
protected:
    WholeGameTest() : WholeGameRig(GetParam()) {}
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
    EXPECT_EQ(game->Session().LastEndingResponse->MyPoints, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_TRUE(game->Session().LastEndingResponse->IsCompleted);
    EXPECT_EQ(game->IWonGame(), table.Points(0) > table.Points(1));
    EXPECT_EQ(game->Session().CurrentRound, table.Round()) << "the match ended in the hand it was played";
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
    EXPECT_EQ(game->NextInStack(), table.Stock().back());
    ASSERT_TRUE(PlayUntil([&] { return game->State() == GameState::PostGame; }));
    EXPECT_EQ(game->Me()->Points, table.Points(0));
    EXPECT_EQ(game->Opponent()->Points, table.Points(1));
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, ReconnectTest, testing::Values(Scenario { "Reconnect", 6, 1, true, 1, {} }));

}
}

namespace qb::test {
namespace {

enum class Fault { DroppedConnection, DelayedReply, LostRequest, LostReply, RepeatedTake, RepeatedThrow, TurnRunsOut };

const char* FaultName(Fault fault)
{
    static constexpr const char* Names[] { "DroppedConnection", "DelayedReply", "LostRequest", "LostReply", "RepeatedTake",
        "RepeatedThrow", "TurnRunsOut" };
    return Names[static_cast<int>(fault)];
}

struct Campaign {
    Fault fault;
    uint32_t seed;
};

std::string CampaignName(const testing::TestParamInfo<Campaign>& info)
{
    return std::string(FaultName(info.param.fault)) + "_" + std::to_string(info.param.seed);
}

std::vector<Campaign> Campaigns()
{
    std::vector<Campaign> campaigns;
    for (int fault = 0; fault <= static_cast<int>(Fault::TurnRunsOut); ++fault)
        for (uint32_t seed : { 3u, 7u, 11u, 13u, 17u, 23u, 29u })
            campaigns.push_back({ static_cast<Fault>(fault), seed });
    return campaigns;
}

// A seeded campaign of faults in the middle of whole games: before some of the player's
// own moves the server (or the connection) misbehaves once. The test never sleeps: it
// lets game time pass one frame at a time and, between frames, waits for the network
// without letting any time pass, so each case plays the same way on every run.
class MidGameFaultTest : public WholeGameRig, public testing::WithParamInterface<Campaign> {
protected:
    static constexpr int TargetPoints = 60;
    static constexpr int FaultsPerGame = 6;
    static constexpr int FrameBudget = 60000;

    MidGameFaultTest()
        : WholeGameRig({ "Faults", GetParam().seed, TargetPoints, true, 1, {} })
        , campaign(GetParam())
    {
    }

    void SetUp() override
    {
        WholeGameRig::SetUp();
        faultRandom.seed(campaign.seed);
        events += GameManager::OnPlayerActed.Subscribe([this](GameAction action, bool isEnemy, std::optional<int32_t> card) {
            Acted(action, isEnemy, card);
        });
        events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
            if (state == GameState::Starting)
                actedThisHand.clear();
        });
    }

    // Everything the client wrote has been handled and everything the server wrote has
    // been heard, with no game time passing.
    void Quiet()
    {
        for (int round = 0; round < 100; ++round) {
            ASSERT_TRUE(SentEverything());
            server.Settle();
            const size_t sent = server.SentToNewest();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (heard < sent && engine::MainThread::WaitForWork(deadline))
                engine::MainThread::Drain();
            ASSERT_GE(heard, sent) << "the client did not hear the server";
            engine::MainThread::Drain();
            ASSERT_TRUE(SentEverything());
            server.Settle();
            if (server.SentToNewest() <= heard && engine::MainThread::Pending() == 0)
                return;
        }
        FAIL() << "the network never went quiet";
    }

    // The client's I/O thread has handed every queued request to the socket.
    bool SentEverything() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (network->UnsentBytes() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return network->UnsentBytes() == 0;
    }

    // Waits, with no game time passing, until the connection reports the condition.
    void WaitForConnection(bool connected)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        engine::MainThread::Drain();
        while (network->IsConnected() != connected && engine::MainThread::WaitForWork(deadline))
            engine::MainThread::Drain();
        ASSERT_EQ(network->IsConnected(), connected);
    }

    void Acted(GameAction action, bool isEnemy, std::optional<int32_t> card)
    {
        // A throw the server made for the player whose time ran out is the player's throw.
        const bool thrown = action == GameAction::Throw || action == GameAction::ThrowIdle;
        if (!isEnemy && (thrown || action == GameAction::Pass))
            stalling = false;
        if (!thrown && action != GameAction::TakeDiscard)
            return;
        const auto move = std::make_tuple(thrown ? GameAction::Throw : action, isEnemy, card.value_or(-1));
        EXPECT_FALSE(std::count(actedThisHand.begin(), actedThisHand.end(), move))
            << ToString(action) << " of card " << card.value_or(-1) << " applied twice";
        actedThisHand.push_back(move);
    }

    void ExpectNoCardTwice()
    {
        auto hand = HandIds();
        std::sort(hand.begin(), hand.end());
        EXPECT_EQ(std::adjacent_find(hand.begin(), hand.end()), hand.end()) << "a card is twice in the hand";
        auto pile = game->Discard();
        std::sort(pile.begin(), pile.end());
        EXPECT_EQ(std::adjacent_find(pile.begin(), pile.end()), pile.end()) << "a card is twice on the discard pile";
        for (int card : hand)
            EXPECT_FALSE(std::binary_search(pile.begin(), pile.end(), card)) << "card " << card << " is in the hand and on the pile";
    }

    // In the player's turn, with nothing on its way, the client's table is the server's.
    void ExpectTableAsTheServerHasIt()
    {
        auto& table = ServerTable();
        if (!table.HandActive() || ActivePending())
            return;
        auto clientHand = HandIds();
        auto serverHand = table.Hand(devserver::GinTable::HumanSeat);
        std::sort(clientHand.begin(), clientHand.end());
        std::sort(serverHand.begin(), serverHand.end());
        EXPECT_EQ(clientHand, serverHand) << "hand, in " << ToString(game->State());
        EXPECT_EQ(game->CardsInHand(), static_cast<int>(serverHand.size()));
        EXPECT_EQ(game->Discard(), table.DiscardPile()) << "discard pile";
        EXPECT_EQ(game->CardsInDeck(), static_cast<int>(table.Stock().size())) << "stock";
        EXPECT_EQ(game->CurrentPos(), table.CurrentPos()) << "turn";
        ++comparisons;
    }

    bool ActivePending() const { return ActionDispatcher::Instance() && ActionDispatcher::Instance()->PendingCount() > 0; }

    std::string CodeOfNextMove() const
    {
        if (game->State() == GameState::MyThrow)
            return "g_6";
        const int top = game->Discard().empty() ? -1 : game->GetTopDiscard();
        devserver::ScriptedPlayer player;
        switch (player.ChooseTake(HandIds(), top, game->CanPass(), game->CanTakeFromDiscard())) {
        case devserver::ScriptedPlayer::Take::Pass:
            return "g_3";
        case devserver::ScriptedPlayer::Take::Discard:
            return "g_4";
        case devserver::ScriptedPlayer::Take::Stock:
            break;
        }
        return "g_5";
    }

    bool FaultFits(const std::string& code) const
    {
        switch (campaign.fault) {
        case Fault::RepeatedTake:
            return code == "g_4" || code == "g_5";
        case Fault::RepeatedThrow:
            return code == "g_6";
        default:
            return true;
        }
    }

    void Reconnect()
    {
        server.DropConnections();
        WaitForConnection(false);
        network->Reconnect();
        WaitForConnection(true);
        heard = 0;
        UserServices::CheckDeviceUser();
    }

    // Before one of the player's own moves, maybe plans one fault for it.
    void MaybeFault()
    {
        if (faultsLeft == 0 || waiting || stalling || (game->State() != GameState::MyTurn && game->State() != GameState::MyThrow))
            return;
        if (std::uniform_int_distribution<int>(0, 2)(faultRandom) != 0)
            return;
        const std::string code = CodeOfNextMove();
        if (!FaultFits(code))
            return;
        --faultsLeft;
        ++faultsMade;
        switch (campaign.fault) {
        case Fault::DroppedConnection:
            Reconnect();
            return;
        case Fault::DelayedReply:
            server.HoldNextReply(code);
            holdFrames = std::uniform_int_distribution<int>(2, 80)(faultRandom);
            return;
        case Fault::LostRequest:
            server.LoseNextRequest(code);
            return;
        case Fault::LostReply:
            server.LoseNextReply(code);
            return;
        case Fault::RepeatedTake:
        case Fault::RepeatedThrow:
            server.RepeatNextReply(code);
            return;
        case Fault::TurnRunsOut:
            stalling = true;
            return;
        }
    }

    // Signs in and sits down, stepping frames only between quiet moments of the network.
    void SignInQuietly()
    {
        const auto ready = [&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); };
        for (int frame = 0; frame < 2000 && !ready(); ++frame) {
            Quiet();
            // Once the server has the connection, its notice is on the way.
            if (!network->IsConnected() && server.AcceptedCount() > 0)
                engine::MainThread::WaitForWork(std::chrono::steady_clock::now() + std::chrono::seconds(20));
            clock.Step();
        }
        ASSERT_TRUE(ready());
        ServerRequest start("dv_1");
        start.Put("seed", scenario.seed);
        start.Put("target_points", scenario.targetPoints);
        start.Put("bot_knocks", scenario.botKnocks);
        network->SendRequest(start);
        Quiet();
        ASSERT_TRUE(game->Session().IsGameRunning || !ServerTable().Hand(0).empty());
    }

    void Frame()
    {
        Quiet();
        if (!waiting && !stalling && (game->State() == GameState::MyTurn || game->State() == GameState::MyThrow))
            ExpectTableAsTheServerHasIt();
        MaybeFault();
        Quiet();
        if (!stalling)
            Play();
        Quiet();
        if (holdFrames > 0 && --holdFrames == 0)
            server.ReleaseHeld();
        clock.Step();
        ExpectNoCardTwice();
    }

    Campaign campaign;
    std::mt19937 faultRandom;
    std::vector<std::tuple<GameAction, bool, int>> actedThisHand;
    int faultsLeft { FaultsPerGame };
    int faultsMade { 0 };
    int holdFrames { 0 };
    int comparisons { 0 };
    bool stalling { false };
};

// Every case: the hand never holds a card twice, no move is applied twice, a turn that
// runs out ends as the server played it, the table equals the server's whenever it is
// the player's move, and the match plays on to its end with the server's scores.
TEST_P(MidGameFaultTest, TheGamePlaysOnToItsEndAsTheServerHasIt)
{
    SignInQuietly();
    int frames = 0;
    while (game->State() != GameState::PostGame && frames++ < FrameBudget && !HasFatalFailure() && !HasFailure())
        Frame();
    ASSERT_EQ(game->State(), GameState::PostGame) << "stuck in " << ToString(game->State()) << " after " << faultsMade << " faults";
    RecordProperty("faults", faultsMade);
    EXPECT_GT(faultsMade, 0);
    EXPECT_GT(comparisons, 0);
    auto& table = ServerTable();
    EXPECT_TRUE(table.MatchOver());
    ASSERT_TRUE(game->Me() && game->Opponent());
    EXPECT_EQ(game->Me()->Points, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, table.Points(devserver::GinTable::BotSeat));
}

INSTANTIATE_TEST_SUITE_P(SeededFaults, MidGameFaultTest, testing::ValuesIn(Campaigns()), CampaignName);

}
}

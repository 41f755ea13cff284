// Whole hands over TCP against the development server, the player's hand played only by
// pointer gestures on the table's world: the stock and the open card dragged into the
// fan, discards dragged above the throw line. The bot plays the other seat; the knock
// and pass buttons' requests stand in for the table controls.
#include "account/AccountAnswers.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "foundation/ServerRequest.h"
#include "net/ConnectionScreens.h"
#include "net/NetworkManager.h"
#include "net/TableServices.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "protocol/NetworkSettings.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "table/cards/CardsFixture.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/Hand.h"
#include "table/cards/TableHand.h"
#include "table/cards/TableWorld.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TableAnswers.h"
#include "table/model/TurnController.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace qb::test {
namespace {

using json = nlohmann::json;

class StandInScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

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
        preferences = std::filesystem::temp_directory_path()
            / ("qb-hand-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().seed) + ".json");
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

        auto rig = NavigatorRig::Create();
        navigator = rig.navigator;
        auto* login = engine::GameObject::Create("Login", rig.pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Table, ViewKey::Disconnected, ViewKey::Reconnect })
            AddScreen(key, rig.pages);
        AddScreen(ViewKey::Alert, rig.popups);
        navigator->SetStartingViewKey(ViewKey::Login);

        engine::Screen::SetSize(1920, 1080);
        CardsTest::RegisterCardArt();
        world = BuildTableWorld();
        parts = AddHandAndPiles(world);
        game = GameManager::Instance();
        game->SetTurnController(timer);
        events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) { Heard(message); });
        events += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
            waiting = false;
            framesInState = 0;
            if (state != GameState::MyTurn)
                comparedThisTurn = false;
        });
        events += FinishingThrowAnimation::OnTextAnimationCompleted.Subscribe([this] { claimShown = true; });
        events += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef&) { ++handsEnded; });
        clock.Step();
    }

    void TearDown() override
    {
        events.Reset();
        engine::EventSystem::Reset();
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

    void Heard(const json& message)
    {
        const std::string code = message.value("_c", "");
        if (message.contains("result") && message["result"] != 0 && code != "us_0" && code != "re_0")
            refused.push_back(message);
        if ((code == "g_5" || code == "g_6") && message.value("pos", -1) == 0 && idlesThisTurn)
            ++idledTurns;
        if (code == "lo_3")
            game->JoinedTable(TableData::FromJson(message.at("table")), Player::FromJsonArray(message.at("players")), message.at("pos"));
    }

    bool StepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60))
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

    std::vector<int> HandIds() const
    {
        std::vector<int> ids;
        for (Card* card : parts.hand->Cards())
            if (card && !card->IsShadow)
                ids.push_back(card->Id());
        return ids;
    }

    devserver::GinTable& ServerTable()
    {
        devserver::GinTable* table = nullptr;
        server.WithState([&](devserver::ServerState& state) { table = state.tables.at(UserManager::Instance()->ProfileId).get(); });
        return *table;
    }

    static engine::Vector3 PositionOf(const Card* card) { return engine::Transform::Of(card->Owner())->Position(); }

    // A drag of about half a second, as a player's finger makes it.
    void Drag(engine::Vector3 from, engine::Vector3 to) { DragAlongWorldPath({ from, to }, 30); }

    bool Settled() const
    {
        for (Card* card : parts.hand->Cards())
            if (card && card->IsMoving)
                return false;
        return !parts.hand->IsDealing() && !parts.hand->CardBeingDragged();
    }

    // In the player's turn the server waits for the player: the client's table is then the
    // server's, the hand in any order, the pile and the stock card by card.
    void ExpectTableAsTheServerHasIt()
    {
        auto& table = ServerTable();
        auto client = HandIds();
        auto server = table.Hand(devserver::GinTable::HumanSeat);
        std::sort(client.begin(), client.end());
        std::sort(server.begin(), server.end());
        EXPECT_EQ(client, server) << "the hand's card objects";
        EXPECT_EQ(parts.discard->StackIds(), table.DiscardPile()) << "the discard pile's card objects";
        EXPECT_EQ(static_cast<int>(game->Deck()->Count()), static_cast<int>(table.Stock().size())) << "the stock's card objects";
        ++comparisons;
    }

    // One step of the player's side, by the state the table is in.
    void Play()
    {
        // A finger comes a few frames after the table changed, never in the same one.
        if (waiting || ++framesInState < 6)
            return;
        devserver::ScriptedPlayer player;
        switch (game->State()) {
        case GameState::Starting:
            game->CheckGameReady();
            break;
        case GameState::WinnerScreen:
            // What the end-of-hand reveal does once the knock or gin word has gone.
            if (claimShown || game->Session().LastEndingResponse->EndType != GameEndType::Player) {
                claimShown = false;
                game->OnEndingAnimationEnded();
            }
            break;
        case GameState::NoCardsLeft:
        case GameState::BetweenRounds:
            TableServices::ResumeGame();
            waiting = true;
            break;
        case GameState::MyTurn:
            if (!Settled())
                break;
            if (!comparedThisTurn && !ActionDispatcher::Instance()->PendingCount()) {
                comparedThisTurn = true;
                ExpectTableAsTheServerHasIt();
                idlesThisTurn = GetParam().idleEvery > 0 && ++turns % GetParam().idleEvery == 0;
            }
            // The turn timer runs out twice (extra time, then the server's move).
            if (idlesThisTurn)
                break;
            TakeAs(player);
            break;
        case GameState::MyThrow:
            if (Settled())
                DiscardAs(player);
            break;
        default:
            break;
        }
    }

    void TakeAs(const devserver::ScriptedPlayer& player)
    {
        const int top = game->Discard().empty() ? -1 : game->GetTopDiscard();
        const engine::Vector3 slot = parts.hand->Fan().Position(11, 5);
        switch (player.ChooseTake(HandIds(), top, game->CanPass(), game->CanTakeFromDiscard())) {
        case devserver::ScriptedPlayer::Take::Pass:
            TableServices::Pass();
            waiting = true;
            return;
        case devserver::ScriptedPlayer::Take::Discard:
            takenFromDiscard = top;
            Drag(PositionOf(parts.discard->TopCard()), slot);
            break;
        case devserver::ScriptedPlayer::Take::Stock:
            takenFromDiscard = -1;
            Drag(PositionOf(game->Deck()->TopCard()), slot);
            break;
        }
        // A card that could not be pressed yet (still turning face up) is tried again.
        waiting = game->State() == GameState::Taking;
    }

    void DiscardAs(const devserver::ScriptedPlayer& player)
    {
        const auto discard = player.ChooseDiscard(HandIds(), takenFromDiscard);
        if (discard.claim) {
            TableServices::Finish(nlohmann::ordered_json(*discard.claim));
            waiting = true;
            return;
        }
        Card* card = parts.hand->FindCard(discard.card);
        ASSERT_NE(card, nullptr) << "card " << discard.card << " is not in the fan";
        const engine::Vector3 grip = PositionOf(card) + engine::Vector3 { -0.9f, 0, 0 };
        Drag(grip, { grip.x, parts.hand->ThrowingY() + 2, 0 });
        waiting = game->State() == GameState::Throwing;
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 1.0 / 60 };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    NetworkManager* network { nullptr };
    ViewManager* navigator { nullptr };
    GameManager* game { nullptr };
    TableWorld world;
    TableHand parts;
    std::vector<json> refused;
    int takenFromDiscard { -1 };
    int framesInState { 0 };
    bool comparedThisTurn { false };
    bool idlesThisTurn { false };
    int turns { 0 };
    bool claimShown { false };
    int comparisons { 0 };
    int handsEnded { 0 };
    int idledTurns { 0 };
    bool waiting { false };
};

TEST_P(HandPlayTest, ThePlayersGesturesPlayWholeHandsInStepWithTheServer)
{
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
    ServerRequest start("dv_1");
    start.Put("seed", GetParam().seed);
    start.Put("target_points", GetParam().targetPoints);
    start.Put("bot_knocks", true);
    // The bot thinks as a player would: its moves come after the deal and the landings.
    start.Put("bot_delay", 5.0);
    network->SendRequest(start);
    ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning; }));
    ASSERT_TRUE(StepUntil([&] {
        Play();
        return game->State() == GameState::PostGame;
    })) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
    EXPECT_GT(comparisons, 3) << "the table was compared at the start of the player's turns";
    if (GetParam().idleEvery > 0) {
        EXPECT_GE(server.CountReceived("g_7"), 2u) << "a turn ran out";
        EXPECT_GE(idledTurns, 1) << "the server played a turn for the player";
    }
    EXPECT_GE(handsEnded, 1);
    auto& table = ServerTable();
    EXPECT_EQ(game->Me()->Points, table.Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, table.Points(devserver::GinTable::BotSeat));
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, HandPlayTest,
    testing::Values(Match { "OneHand", 4, 1 }, Match { "SeveralHands", 5, 100 }, Match { "IdleTurns", 6, 1, 2 }),
    [](const testing::TestParamInfo<Match>& info) { return std::string(info.param.name); });

}
}

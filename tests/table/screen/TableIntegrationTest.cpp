// The table page over TCP against the development server: the player joins a listed
// table, waits alone until the page asks for the bot, is readied by the countdown, plays
// hands with the page's buttons (pass, knock, gin) and leaves through the menu's prompt.
#include "account/AccountAnswers.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "account/UserSettingsSwitches.h"
#include "devserver/DevServer.h"
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"
#include "devserver/handlers/Lobby.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "net/ConnectionScreens.h"
#include "net/LobbyServices.h"
#include "net/NetworkManager.h"
#include "net/TableServices.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "protocol/NetworkSettings.h"
#include "support/NavigatorRig.h"
#include "support/ScriptedMatch.h"
#include "support/UiInput.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TableAnswers.h"
#include "table/model/TurnController.h"
#include "table/screen/TableControls.h"
#include "table/screen/TableLeavePrompt.h"
#include "table/screen/TableLobby.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableView.h"
#include "table/screen/WaitingForPlayers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

namespace qb::test {
namespace {

using json = nlohmann::json;

class StandIn final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

struct LobbyAnswer final : TableLobby {
    int32_t MatchWithBotDelay() const override { return LobbyManager::Instance()->MatchWithBotDelay; }
    void RejoinLastMatchMaking() override {}
};

class TableIntegrationTest : public testing::Test {
protected:
    static constexpr int BotDelay = 1;

    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path() / ("qb-table-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        server.WithState([](devserver::ServerState& state) { state.botDelay = BotDelay; });
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        engine::Localization::Load(engine::Localization::DefaultFolder());
        platform::SocialNetwork::Install(std::make_shared<platform::LocalSocialNetwork>());
        platform::IdentityService::Install(std::make_shared<platform::LocalIdentityService>());
        platform::AppleSignIn::Install(std::make_shared<platform::LocalAppleSignIn>());
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        AccountRepliesSeam.Install(std::make_shared<AccountRepliesAnswer>());
        NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
        AccountSettingsSeam.Install(std::make_shared<UserSettingsSwitches>());
        TableRepliesSeam.Install(std::make_shared<TableModelReplies>());
        TableResetSeam.Install(std::make_shared<TableModelReset>());
        TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());
        TableLobbySeam.Install(std::make_shared<LobbyAnswer>());

        auto* systems = engine::GameObject::Create("Systems");
        network = systems->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        systems->AddComponent<UserActionDispatcher>();
        systems->AddComponent<ActionDispatcher>();
        systems->AddComponent<LobbyActionDispatcher>();
        auto* timer = systems->AddComponent<TurnController>();
        LobbyManager::Instance();

        auto rig = NavigatorRig::Create();
        navigator = rig.navigator;
        auto* login = engine::GameObject::Create("Login", rig.pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Disconnected, ViewKey::Reconnect })
            AddStandIn(key, rig.pages);
        for (ViewKey key : { ViewKey::Alert, ViewKey::Toast })
            AddStandIn(key, rig.popups);
        view = BuildTableView(rig.pages);
        navigator->AddView(view);
        navigator->SetStartingViewKey(ViewKey::Login);

        game = GameManager::Instance();
        game->SetTurnController(timer);
        events += GameManager::OnAfterStateChanged.Subscribe([this](GameState) { waiting = false; });
        events += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef& ending) {
            if (ending->EndType == GameEndType::NoCardsLeft)
                endings.push_back("no_cards");
            else
                endings.push_back(ending->IsGin ? "gin" : ending->Undercut ? "undercut" : "knock");
        });
        events += NetworkManager::OnReadMessage.Subscribe([this](const json& message) {
            if (message.contains("result") && message["result"] != 0 && message.value("_c", "") != "re_0")
                refused.push_back(message);
        });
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

    void AddStandIn(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(std::string(ViewKeyName(key)), canvas)->AddComponent<StandIn>();
        screen->SetKey(key);
        navigator->AddView(screen);
    }

    bool StepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30))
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

    devserver::GinTable* ServerTable()
    {
        devserver::GinTable* table = nullptr;
        server.WithState([&](devserver::ServerState& state) {
            const auto found = state.tables.find(UserManager::Instance()->ProfileId);
            table = found == state.tables.end() ? nullptr : found->second.get();
        });
        return table;
    }

    std::vector<int> HandIds() const
    {
        std::vector<int> ids;
        for (const auto& card : game->Cards())
            ids.push_back(card.Id());
        return ids;
    }

    bool Shown(const char* name) const
    {
        auto* object = FindObject(name);
        return object && object->ActiveInHierarchy();
    }

    // One step of the player's side: the dealing and the reveal stand in for the piles
    // and the end-of-hand animation; every pass, knock and gin goes through the buttons.
    void Play()
    {
        if (waiting)
            return;
        devserver::ScriptedPlayer player;
        switch (game->State()) {
        case GameState::StackingDeck: game->OnDeckReady(); break;
        case GameState::DealingCards:
            game->OnDealingCompleted();
            waiting = true;
            break;
        case GameState::EnemyThrowing: game->ThrowCompleted(true); break;
        case GameState::WinnerScreen:
            game->OnEndingAnimationEnded();
            waiting = true;
            break;
        case GameState::MyTurn: {
            const int top = game->Discard().empty() ? -1 : game->GetTopDiscard();
            // The player passes on the opening card whenever passing is allowed.
            const auto take = game->CanPass() ? devserver::ScriptedPlayer::Take::Pass
                                              : player.ChooseTake(HandIds(), top, false, game->CanTakeFromDiscard());
            switch (take) {
            case devserver::ScriptedPlayer::Take::Pass:
                if (!Shown("Pass"))
                    return;
                ++passes;
                Tap("Pass");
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
            // The hand regroups its cards after a take, which reports the deadwood.
            game->SortHand();
            const auto discard = player.ChooseDiscard(HandIds(), takenFromDiscard);
            if (discard.claim && (Shown("Gin") || Shown("Knock"))) {
                claims.push_back(Shown("Gin") ? "gin" : "knock");
                Tap(Shown("Gin") ? "Gin" : "Knock");
            } else {
                game->RemoveCardFromHand(discard.card);
                game->ChangeState(GameState::Throwing);
                TableServices::Throw(discard.card);
            }
            waiting = true;
            break;
        }
        default: break;
        }
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    NetworkManager* network { nullptr };
    ViewManager* navigator { nullptr };
    TableView* view { nullptr };
    GameManager* game { nullptr };
    std::vector<std::string> endings;
    std::vector<std::string> claims;
    std::vector<json> refused;
    int passes { 0 };
    int takenFromDiscard { -1 };
    bool waiting { false };
};

TEST_F(TableIntegrationTest, JoinsWaitsForTheBotPlaysWithTheButtonsAndLeavesThroughThePrompt)
{
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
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
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("tb_20") == 1; }));
    const double asked = engine::Time::RealTime() - joined;
    EXPECT_GE(asked, BotDelay + 5 - 0.1);
    EXPECT_LE(asked, BotDelay + 9 + 0.2);
    ASSERT_TRUE(StepUntil([&] { return game->Session().Players.size() == 2; }));
    EXPECT_EQ(view->waitingForPlayers->CurrentState(), WaitingForPlayers::WaitingForPlayerState::PlayersInTable);
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("lo_15") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return game->Session().IsGameRunning; }));

    // Three hands: the page sends "tb_1" between them by itself.
    ASSERT_TRUE(StepUntil([&] {
        Play();
        return game->Session().CurrentRound >= 3 && game->InPlayingState();
    }, std::chrono::seconds(90))) << "stuck in " << ToString(game->State());
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front().dump());
    EXPECT_EQ(server.CountReceived("tb_1"), 2u);
    EXPECT_GT(passes, 0);
    EXPECT_FALSE(claims.empty()) << "a hand ended by the player's knock or gin";

    auto* table = ServerTable();
    ASSERT_TRUE(table && game->Me() && game->Opponent());
    EXPECT_EQ(game->Me()->Points, table->Points(devserver::GinTable::HumanSeat));
    EXPECT_EQ(game->Opponent()->Points, table->Points(devserver::GinTable::BotSeat));

    // Leaving a running game asks first.
    waiting = true;
    ASSERT_TRUE(Tap("Menu"));
    clock.Advance(0.6);
    ASSERT_TRUE(Tap("Leave"));
    clock.Advance(0.6);
    ASSERT_TRUE(view->_leavePrompt->Owner()->ActiveSelf());
    EXPECT_EQ(server.CountReceived("tb_2"), 0u);
    ASSERT_TRUE(Tap("Leave"));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("tb_2") == 1 && navigator->IsOpen(ViewKey::Lobby); }));
    EXPECT_FALSE(game->Session().IsGameRunning);
}

}
}

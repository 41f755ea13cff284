// The lobby over TCP against the development server: a fresh guest signs in, lands in
// the lobby, picks a saloon and a target score and queues for a template; the server's
// bot is found after the delay, the countdown ends and the table opens. The lobby is
// driven by taps, as a player would.
#include "account/AccountAnswers.h"
#include "net/ConnectionScreens.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyHeader.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyMatchMaking.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "lobby/SaloonTabs.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "protocol/NetworkSettings.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/TableAnswers.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "ui/ViewManager.h"

#include "LobbyFixture.h"

#include <gtest/gtest.h>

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

class LobbyIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path() / ("qb-lobby-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        server.WithState([](devserver::ServerState& state) { state.botDelay = 1; });
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        platform::SocialNetwork::Install(std::make_shared<platform::LocalSocialNetwork>());
        platform::IdentityService::Install(std::make_shared<platform::LocalIdentityService>());
        platform::AppleSignIn::Install(std::make_shared<platform::LocalAppleSignIn>());
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        LobbyNeighboursSeam.Install(std::make_shared<ScriptedLobbyNeighbours>());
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
        systems->AddComponent<LobbyActionDispatcher>();
        GameManager::Instance()->SetTurnController(systems->AddComponent<TurnController>());
        LobbyManager::Instance();

        auto rig = NavigatorRig::Create();
        navigator = rig.navigator;
        auto* login = engine::GameObject::Create("Login", rig.pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        lobbyView = BuildLobbyView(rig.pages);
        navigator->AddView(lobbyView);
        for (ViewKey key : { ViewKey::Table, ViewKey::Disconnected, ViewKey::Reconnect })
            AddScreen(key, rig.pages);
        for (ViewKey key : { ViewKey::Alert, ViewKey::Toast, ViewKey::Welcome })
            AddScreen(key, rig.popups);
        navigator->SetStartingViewKey(ViewKey::Login);
        clock.Step();
    }

    void TearDown() override
    {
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

    bool TablePopupOpen() const { return lobbyView->lobbyTableScrollerPopup->Owner()->ActiveInHierarchy(); }
    LobbyMatchMaking& MatchMaking() const { return *lobbyView->lobbyMatchMaking; }

    void SignInToTheLobby()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        // The saloon that suits the balance is joined; the lobby stays in view, its table
        // list closed until the player picks a saloon.
        ASSERT_TRUE(StepUntil([&] { return LobbyManager::Instance()->CurrentSaloon != nullptr; }));
        clock.Advance(1);
        EXPECT_FALSE(TablePopupOpen());
        EXPECT_EQ(LobbyManager::Instance()->Saloons().size(), 4u);
        EXPECT_EQ(LobbyManager::Instance()->CurrentSaloon->Id, 2);
    }

    // Picks a saloon by its tab, closes the table list it opens and picks a target score.
    void PickSaloonAndTarget(const char* tab, int32_t saloonId, int32_t target)
    {
        ASSERT_TRUE(Tap(tab));
        ASSERT_TRUE(StepUntil([&] { return LobbyManager::Instance()->CurrentSaloon->Id == saloonId && TablePopupOpen(); }));
        clock.Advance(0.6);
        ASSERT_TRUE(Tap("Close"));
        ASSERT_TRUE(StepUntil([&] { return !TablePopupOpen(); }));
        auto* targets = FindObject("TargetScores")->GetComponent<TargetScoreController>();
        for (const auto& chip : targets->Items())
            if (chip->Score() == target)
                TapAt(ScreenCenterOf(chip->Owner()));
        clock.Advance(0.5);
        ASSERT_EQ(lobbyView->saloonTabs->SelectedTargetPoints(), target);
    }

    void JoinTheFirstCard()
    {
        auto* cards = lobbyView->saloonTabs->templatesContainer.Get();
        ASSERT_GT(cards->ChildCount(), 0u);
        TapAt(ScreenCenterOf(cards->Child(0)->Find("Join")));
        ASSERT_TRUE(StepUntil([&] { return MatchMaking().Owner()->ActiveInHierarchy(); }));
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    NetworkManager* network { nullptr };
    ViewManager* navigator { nullptr };
    LobbyView* lobbyView { nullptr };
};

TEST_F(LobbyIntegrationTest, AFreshGuestQueuesMeetsTheBotAndTheTableOpensAfterTheCountdown)
{
    SignInToTheLobby();
    EXPECT_EQ(lobbyView->lobbyHeader->textChips->GetText(), "5,000");
    PickSaloonAndTarget("Tab1", 1, 50);
    JoinTheFirstCard();
    // Waiting: the opponent is being searched for, Leave is offered.
    EXPECT_EQ(MatchMaking().CurrentState(), MatchMakingState::Waiting);
    EXPECT_EQ(MatchMaking().avatarOpponent->textName->GetText().rfind("Searching", 0), 0u);
    EXPECT_TRUE(MatchMaking().buttonLeave->Owner()->ActiveSelf());
    EXPECT_EQ(server.CountReceived("lo_14"), 0u);
    // The bot comes after the delay: 1 s plus up to 4.
    ASSERT_TRUE(StepUntil([&] { return MatchMaking().CurrentState() == MatchMakingState::InCountdown; }));
    EXPECT_EQ(server.CountReceived("lo_14"), 1u);
    EXPECT_EQ(MatchMaking().avatarOpponent->textName->GetText(), "Dealer Bot");
    EXPECT_TRUE(MatchMaking().buttonReady->Owner()->ActiveSelf());
    EXPECT_EQ(server.CountReceived("lo_15"), 0u);
    // Nobody presses Ready: the countdown declares the player ready and the game starts.
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table); }));
    EXPECT_EQ(server.CountReceived("lo_15"), 1u);
    auto* game = GameManager::Instance();
    EXPECT_TRUE(game->IsGameRunning);
    EXPECT_EQ(game->TargetScore, 50);
    EXPECT_EQ(game->Players.size(), 2u);
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Lobby));
}

TEST_F(LobbyIntegrationTest, TheTableListOpensWhenThePlayerPicksASaloonNotEachTimeTheLobbyShows)
{
    SignInToTheLobby();
    // Back from another page: the tab bar joins the saloon for the balance again, quietly.
    navigator->Show(ViewKey::Table);
    clock.Advance(1);
    navigator->Show(ViewKey::Lobby);
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("lo_2") == 2; }));
    clock.Advance(1);
    EXPECT_FALSE(TablePopupOpen());
    ASSERT_TRUE(Tap("Tab1"));
    EXPECT_TRUE(StepUntil([&] { return TablePopupOpen(); })) << "the player's own pick lists the tables";
}

TEST_F(LobbyIntegrationTest, LeavingMatchMakingClosesTheOverlayAndAsksForNoBot)
{
    server.WithState([](devserver::ServerState& state) { state.botDelay = 30; });
    SignInToTheLobby();
    PickSaloonAndTarget("Tab1", 1, 100);
    JoinTheFirstCard();
    ASSERT_TRUE(Tap("Leave"));
    EXPECT_FALSE(MatchMaking().buttonLeave->IsInteractable());
    ASSERT_TRUE(StepUntil([&] { return !MatchMaking().Owner()->ActiveInHierarchy(); }));
    EXPECT_EQ(server.CountReceived("lo_13"), 1u);
    clock.Advance(35);
    EXPECT_EQ(server.CountReceived("lo_14"), 0u);
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Lobby));
}

}
}

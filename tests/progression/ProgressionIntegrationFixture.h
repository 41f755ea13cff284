#pragma once

// The client's progression and social side over TCP against the development server: a
// guest signs in and lands in the lobby, with the real progression screens registered.
#include "ProgressionScreenFixture.h"

#include "account/AccountAnswers.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/MainThread.h"
#include "engine/PlayerPrefs.h"
#include "foundation/ServerRequest.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "engine/ui/Button.h"
#include "lobby/LobbyView.h"
#include "net/ConnectionScreens.h"
#include "net/NetworkManager.h"
#include "net/SignInAnswers.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "progression/ChallengeActionDispatcher.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeScreens.h"
#include "progression/FriendManager.h"
#include "progression/FriendScreens.h"
#include "progression/GameRequestView.h"
#include "progression/InboxActionDispatcher.h"
#include "progression/InboxManager.h"
#include "progression/InboxView.h"
#include "progression/LeagueActionDispatcher.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueScreens.h"
#include "progression/LevelManager.h"
#include "progression/LevelScreens.h"
#include "progression/LobbyLeagueAnswer.h"
#include "protocol/NetworkSettings.h"
#include "support/ScriptedMatch.h"
#include "support/UiInput.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TableAnswers.h"
#include "table/model/TurnController.h"
#include "table/screen/GiftManager.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace qb::test {

class ProgressionIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path() / ("qb-progression-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        LaunchClient();
    }

    // Builds the client from nothing and starts its sign-in; launching again is the player
    // opening the game a second time on the same device.
    void LaunchClient()
    {
        engine::Application::ResetForTests();
        engine::MainThread::Drain();
        standIns.clear();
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
        LevelLadderSeam.Install(std::make_shared<LevelManagerLadder>());
        ProgressionRepliesSeam.Install(std::make_shared<ProgressionRepliesAnswer>());
        LobbyLevelProgressSeam.Install(std::make_shared<LevelManagerLobbyProgress>());
        LobbyLeagueSeam.Install(std::make_shared<LobbyLeagueAnswer>());

        auto* systems = engine::GameObject::Create("Systems");
        network = systems->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        systems->AddComponent<UserActionDispatcher>();
        systems->AddComponent<ActionDispatcher>();
        systems->AddComponent<LobbyActionDispatcher>();
        systems->AddComponent<ChallengeActionDispatcher>();
        systems->AddComponent<InboxActionDispatcher>();
        systems->AddComponent<LeagueActionDispatcher>();
        GameManager::Instance()->SetTurnController(systems->AddComponent<TurnController>());
        LobbyManager::Instance();
        LevelManager::Instance();
        ChallengeManager::Instance();
        FriendManager::Instance();
        GiftManager::Instance();
        InboxManager::Instance();
        LeagueManager::Instance();

        auto rig = NavigatorRig::Create();
        navigator = rig.navigator;
        auto* login = engine::GameObject::Create("Login", rig.pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        lobbyView = BuildLobbyView(rig.pages);
        navigator->AddView(lobbyView);
        AddScreens(rig);
        for (ViewKey key : { ViewKey::Table, ViewKey::Disconnected, ViewKey::Reconnect })
            AddStandIn(key, rig.pages);
        for (ViewKey key : { ViewKey::Alert, ViewKey::Toast, ViewKey::Welcome, ViewKey::Reward, ViewKey::DailyBonus })
            AddStandIn(key, rig.popups);
        navigator->SetStartingViewKey(ViewKey::Login);
        clock.Step();
    }

    // The progression screens under the popup canvas.
    void AddScreens(NavigatorRig& rig)
    {
        navigator->AddView(BuildXpView(rig.popups));
        navigator->AddView(BuildLevelUpView(rig.popups));
        navigator->AddView(BuildChallengesView(rig.popups));
        navigator->AddView(BuildFriendsView(rig.popups));
        navigator->AddView(BuildFriendRequestView(rig.popups));
        navigator->AddView(BuildGameRequestView(rig.popups));
        navigator->AddView(BuildInboxView(rig.popups));
        navigator->AddView(BuildLeagueResultView(rig.popups));
        navigator->AddView(BuildLeagueSummaryView(rig.popups));
        navigator->AddView(BuildLeagueLeaderboardView(rig.popups));
        navigator->AddView(BuildWelcomeToLeaguesView(rig.popups));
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

    RecordingScreen* AddStandIn(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(std::string(ViewKeyName(key)), canvas)->AddComponent<RecordingScreen>();
        screen->SetKey(key);
        navigator->AddView(screen);
        standIns[key] = screen;
        return screen;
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

    void SignInToTheLobby()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        clock.Advance(1);
    }

    // The table list is closed if one is open, and stays closed for a second.
    void CloseTheTableList()
    {
        auto* popup = lobbyView->lobbyTableScrollerPopup.Get();
        for (int attempt = 0; attempt < 5; ++attempt) {
            clock.Advance(1);
            if (!popup->Owner()->ActiveInHierarchy())
                return;
            TapAt(ScreenCenterOf(popup->buttonClose->Owner()));
            ASSERT_TRUE(StepUntil([&] { return !popup->Owner()->ActiveInHierarchy(); }));
        }
    }

    // Sends a request on the client's connection and waits until the server has it.
    void Send(const ServerRequest& request)
    {
        const auto before = server.CountReceived(request.Code());
        network->SendRequest(request);
        ASSERT_TRUE(StepUntil([&] { return server.CountReceived(request.Code()) > before; }));
        server.Settle();
        clock.Step(3);
    }

    // Plays one match against the server's bot on the client's connection.
    void PlayAMatch(uint32_t seed)
    {
        ASSERT_TRUE(PlayScriptedMatch(server, UserManager::Instance()->ProfileId, seed, [&](const ServerRequest& move) { Send(move); }))
            << "the match did not end";
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    NetworkManager* network { nullptr };
    ViewManager* navigator { nullptr };
    LobbyView* lobbyView { nullptr };
    std::map<ViewKey, RecordingScreen*> standIns;
};

}

// The lobby over TCP against the development server: a fresh guest signs in, lands in
// the lobby, picks a saloon and a target score and queues for a template; the server's
// bot is found after the delay, the countdown ends and the table opens. The lobby is
// driven by taps, as a player would.
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/StorageManager.h"
#include "lobby/LobbyHeader.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyMatchMaking.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "lobby/SaloonTabs.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "support/ClientRun.h"
#include "support/ServerAnswers.h"
#include "support/UiInput.h"
#include "table/model/GameManager.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::test {
namespace {

class LobbyIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = ClientRun::FreshPreferences("lobby");
        ASSERT_TRUE(server.Start());
        server.WithState([](devserver::ServerState& state) { state.botDelay = 1; });
        answers.StartReturningClient(preferences);
        network = run.Network();
        navigator = run.Navigator();
        lobbyView = navigator->Find<LobbyView>(ViewKey::Lobby);
        ASSERT_NE(lobbyView, nullptr);
    }

    void TearDown() override
    {
        answers.Stop();
        run.Stop();
        server.Stop();
        std::filesystem::remove(preferences);
    }

    bool StepUntil(const std::function<bool()>& condition, double seconds = 600) { return run.RunUntil(condition, seconds); }

    engine::GameObject* TablePopup() const { return lobbyView->lobbyTableScrollerPopup->Owner(); }
    bool TablePopupOpen() const { return TablePopup()->ActiveInHierarchy(); }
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
        run.CloseFirstLaunchPopups();
        ASSERT_TRUE(Tap(lobbyView->saloonTabs->Owner(), tab));
        ASSERT_TRUE(StepUntil([&] { return LobbyManager::Instance()->CurrentSaloon->Id == saloonId && TablePopupOpen(); }));
        clock.Advance(0.6);
        ASSERT_TRUE(Tap(TablePopup(), "Close"));
        ASSERT_TRUE(StepUntil([&] { return !TablePopupOpen(); }));
        auto* targets = FindObject(lobbyView->Owner(), "TargetScores")->GetComponent<TargetScoreController>();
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
    ClientRun run;
    ServerAnswers answers { run, server };
    const engine::ManualClock& clock { run.clock };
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
    EXPECT_TRUE(game->Session().IsGameRunning);
    EXPECT_EQ(game->Session().TargetScore, 50);
    EXPECT_EQ(game->Session().Players.size(), 2u);
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Lobby));
}

TEST_F(LobbyIntegrationTest, TheTableListOpensWhenThePlayerPicksASaloonNotEachTimeTheLobbyShows)
{
    SignInToTheLobby();
    run.CloseFirstLaunchPopups();
    // Back from another page: the tab bar joins the saloon for the balance again, quietly.
    navigator->Show(ViewKey::Table);
    clock.Advance(1);
    navigator->Show(ViewKey::Lobby);
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("lo_2") == 2; }));
    clock.Advance(1);
    EXPECT_FALSE(TablePopupOpen());
    // A player who has bought nothing sees an advert on the way back; it closes by itself.
    ASSERT_TRUE(StepUntil([&] { return !FindObject("Advert Placeholder"); }));
    ASSERT_TRUE(Tap(lobbyView->saloonTabs->Owner(), "Tab1"));
    EXPECT_TRUE(StepUntil([&] { return TablePopupOpen(); })) << "the player's own pick lists the tables";
}

TEST_F(LobbyIntegrationTest, LeavingMatchMakingClosesTheOverlayAndAsksForNoBot)
{
    server.WithState([](devserver::ServerState& state) { state.botDelay = 30; });
    SignInToTheLobby();
    PickSaloonAndTarget("Tab1", 1, 100);
    JoinTheFirstCard();
    ASSERT_TRUE(Tap(MatchMaking().Owner(), "Leave"));
    EXPECT_FALSE(MatchMaking().buttonLeave->IsInteractable());
    ASSERT_TRUE(StepUntil([&] { return !MatchMaking().Owner()->ActiveInHierarchy(); }));
    EXPECT_EQ(server.CountReceived("lo_13"), 1u);
    clock.Advance(35);
    EXPECT_EQ(server.CountReceived("lo_14"), 0u);
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Lobby));
}

}
}

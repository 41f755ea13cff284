/*
 * Follows the login screen through its first seconds: the intro, the wait before it picks a
 * sign-in path, and the taps that start one sooner. SetUp names the login screen as the starting
 * view and runs no frames after that, so the Run calls of a test add up to the time since the
 * start. The login manager's events move the screen on, and the screen in turn fills the user
 * manager and starts the connection. Which path was taken, and how often, is read from the
 * console.
 */
#include "AccountFixture.h"
#include "AccountScreenshot.h"

#include "account/LoginView.h"
#include "account/TestAccounts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/BuildFlavor.h"
#include "foundation/LocaleManager.h"
#include "net/NetworkManager.h"
#include "support/UiInput.h"
#include "ui/ViewManager.h"

namespace {

using qb::LoginManager;
using qb::LoginView;
using qb::ViewKey;

// The real login screen under a navigator, with a connection component that is never
// connected (nothing listens on its port): what the screen does before a server answers.
class LoginViewTest : public qb::test::AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        qb::LocaleManager::Instance()->Init();
        auto* systems = engine::GameObject::Create("Systems");
        network = systems->AddComponent<qb::NetworkManager>();
        network->SetHostEnvironment(qb::HostEnvironment::Staging);
        network->SetStagingAddress("127.0.0.1");
        network->SetPort(1);
        auto* ui = engine::GameObject::Create("UI");
        navigator = ui->AddComponent<qb::ViewManager>();
        pages = engine::GameObject::Create("Pages", ui);
        pages->AddComponent<engine::Canvas>()->SetSortingOrder(0);
        view = LoginView::Create(pages);
        navigator->AddView(view);
        // The tests never call Show; with this key set, the navigator opens the screen by itself
        // once frames run.
        navigator->SetStartingViewKey(ViewKey::Login);
        subs += LoginManager::OnLoginStateUpdated.Subscribe([this] {
            // Counts only the reports of LoggedOut, the state in which a check without a session
            // ends.
            if (LoginManager::Instance()->CurrentLoginState() == qb::LoginState::LoggedOut)
                ++loggedOutReports;
        });
    }

    void TearDown() override
    {
        // The handler points back into this fixture, so it is dropped before the base class tears
        // down, and no state change raised there can reach it.
        subs.Reset();
        AccountFixture::TearDown();
    }

    size_t PathStarts() const
    {
        size_t count = 0;
        for (const auto& entry : console.Entries())
            if (entry.message == "Connection attempt #1")
                ++count;
        return count;
    }

    engine::ConsoleCapture console;
    engine::SubscriptionSet subs;
    qb::NetworkManager* network { nullptr };
    qb::ViewManager* navigator { nullptr };
    engine::GameObject* pages { nullptr };
    LoginView* view { nullptr };
    int loggedOutReports { 0 };
};

TEST_F(LoginViewTest, StartResetsTheAccountAndShowsTheConnectingText)
{
    Run(0.1);
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Login));
    EXPECT_EQ(qb::UserManager::Instance()->Settings(), 0);
    EXPECT_EQ(view->textLoading->GetText(), "Connecting");
    EXPECT_FALSE(view->testUserPrompt->ActiveSelf());
}

TEST_F(LoginViewTest, LoadingAppearsOnlyOnceTheIntroHasFinished)
{
    Run(0.1);
    EXPECT_FALSE(view->loading->ActiveSelf());
    // The clock stands at 1.6 s after this and at 2.2 s after the next Run, so the loading element
    // has to appear between the two.
    Run(1.5);
    EXPECT_FALSE(view->loading->ActiveSelf());
    Run(0.6);
    EXPECT_TRUE(view->loading->ActiveSelf());

    // Enabling the screen again replays the intro from hidden elements.
    auto* buttons = view->btnGuest->Owner()->Parent()->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(buttons->Alpha(), 1);
    // No frame runs between the switches and the check, so the fall from 1 to 0 must happen on
    // enabling itself, before the intro plays again.
    view->Owner()->SetActive(false);
    view->Owner()->SetActive(true);
    EXPECT_FLOAT_EQ(buttons->Alpha(), 0);
}

TEST_F(LoginViewTest, PathIsPickedTwoSecondsAfterTheSocialCheck)
{
    Run(0.3); // the check ends at once: no session
    ASSERT_EQ(loggedOutReports, 1);
    // The wait counts from the end of the check and not from the start of the screen: at 2.1 s
    // nothing has begun, by 2.3 s one sign-in has.
    Run(1.8);
    EXPECT_EQ(PathStarts(), 0u);
    Run(0.2);
    EXPECT_EQ(PathStarts(), 1u);
    EXPECT_TRUE(console.ContainsText("⚡ TryGuestAuth"));
    EXPECT_TRUE(qb::UserManager::Instance()->IsGuest);
}

TEST_F(LoginViewTest, ASocialSessionFoundDuringTheWaitWins)
{
    Run(0.1);
    social->SetNextLogin(platform::SocialProfile { "fb-ann", "Ann", "ann@example.org" });
    LoginManager::Instance()->LoginWithFacebook();
    // The path is chosen when the wait ends, by the session held at that moment, so a login begun
    // at 0.1 s still displaces the guest path.
    Run(2.5);
    EXPECT_TRUE(console.ContainsText("⚡ TryFacebookAuth"));
    EXPECT_FALSE(console.ContainsText("⚡ TryGuestAuth"));
    EXPECT_EQ(qb::UserManager::Instance()->FbUid, "fb-ann");
}

TEST_F(LoginViewTest, OverlappingContinuationsStartOneSignIn)
{
    Run(0.3);
    LoginManager::OnFacebookInfoReady.Raise(); // a second check ending while the first waits
    // Both waits end within this Run. The first begins the sign-in and the second finds it
    // running, so the count stays at 1; the third raise below meets the same refusal.
    Run(2.5);
    LoginManager::OnFacebookInfoReady.Raise(); // and a third while connecting
    Run(2.5);
    EXPECT_EQ(PathStarts(), 1u);
    EXPECT_TRUE(console.ContainsText("a sign-in is already running"));
}

TEST_F(LoginViewTest, SwitchedAccountContinuesAtOnceAndClearsTheFlag)
{
    Run(3.0);
    ASSERT_EQ(PathStarts(), 1u);
    // Ends the first sign-in, so that the screen is enabled again with none under way.
    network->Disconnect();
    LoginManager::Instance()->SwitchedAccount = true;
    view->Owner()->SetActive(false);
    view->Owner()->SetActive(true);
    // Checked without running a frame: the flag is read and cleared while the screen is being
    // enabled, so it works for one switch only.
    EXPECT_FALSE(LoginManager::Instance()->SwitchedAccount);
    EXPECT_TRUE(console.ContainsText("⚡ LoginView ContinueAuth due switched account"));
}

TEST_F(LoginViewTest, HostEnvironmentLabelCyclesOnTap)
{
    // By 2.1 s the intro has shown the buttons, so the tap below can reach its target.
    Run(2.1);
    EXPECT_EQ(view->textHostEnvironment->GetText(), "Staging");
    ASSERT_TRUE(qb::test::Tap("HostEnvironment"));
    EXPECT_EQ(network->GetHostEnvironment(), qb::HostEnvironment::Production);
    EXPECT_EQ(view->textHostEnvironment->GetText(), "Production");
    view->Owner()->SetActive(false);
    view->Owner()->SetActive(true);
    // Enabling the screen empties the label at once; the chosen environment is not shown again
    // until later in the intro.
    EXPECT_EQ(view->textHostEnvironment->GetText(), "");
}

TEST_F(LoginViewTest, TheTestUserPanelOpensAndCloses)
{
    Run(2.1);
    ASSERT_TRUE(qb::test::Tap("TestLogin"));
    EXPECT_TRUE(view->testUserPrompt->ActiveSelf());
    ASSERT_TRUE(qb::test::Tap("Close"));
    EXPECT_FALSE(view->testUserPrompt->ActiveSelf());
}

// The guest button used to do nothing.
TEST_F(LoginViewTest, TheGuestButtonSignsInAsAGuestAtOnce)
{
    Run(1.6); // the intro has shown the buttons; the automatic path waits until 2 s
    ASSERT_EQ(PathStarts(), 0u);
    ASSERT_TRUE(qb::test::Tap("Guest"));
    EXPECT_TRUE(console.ContainsText("⚡ TryGuestAuth"));
    // No time passes after the tap, so the button must start the sign-in itself and not wait for
    // the automatic path.
    EXPECT_EQ(PathStarts(), 1u);
    EXPECT_TRUE(qb::UserManager::Instance()->IsGuest);
    Run(1.0); // the automatic path finds the sign-in under way
    // The clock now stands at 2.6 s, past the 2.3 s by which the automatic path begins, so a count
    // of 1 means that it gave way.
    EXPECT_EQ(PathStarts(), 1u);
}

// No Apple or e-mail sign-in exists here, and the server switch and test users are for
// development builds only: what cannot work is not shown.
TEST_F(LoginViewTest, OnlyButtonsThatWorkHereAreBuilt)
{
    // A part that is not built leaves its pointer empty, so code that uses these members has to
    // test them first.
    EXPECT_FALSE(view->btnAppleLogin);
    EXPECT_FALSE(view->btnEmailLogin);
    ASSERT_TRUE(qb::BuildFlavor::IsDevelopment());
    EXPECT_TRUE(view->btnTestLogin && view->textHostEnvironment && view->testUserPrompt);

    // The setting is static and shared by the whole test program. It is put back straight after
    // the screen is built, which also shows that the choice of buttons is made during Create.
    qb::BuildFlavor::SetDevelopmentForTests(false);
    auto* release = LoginView::Create(pages);
    qb::BuildFlavor::SetDevelopmentForTests(true);
    EXPECT_TRUE(release->btnGuest && release->btnFacebookLogin);
    EXPECT_FALSE(release->btnTestLogin);
    EXPECT_FALSE(release->textHostEnvironment);
    EXPECT_FALSE(release->testUserPrompt);
}

// Each of the five buttons signs in again as its tester, with that tester's social session.
TEST_F(LoginViewTest, ATestUserButtonConnectsAgainAsThatTester)
{
    // Early enough that the automatic path has not begun, so the connection checked below belongs
    // to the tester.
    Run(1.6);
    ASSERT_TRUE(qb::test::Tap("TestLogin"));
    Run(0.05);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(qb::test::FindObject("Test User " + std::to_string(i))->ActiveInHierarchy()) << i;
    qb::test::ShootAccountScreen("login-test-users");
    // Cleared so that the "Connecting to" line searched for below can only come from the tap on
    // the tester's button.
    console.Clear();
    ASSERT_TRUE(qb::test::Tap("Test User 2"));
    auto* user = qb::UserManager::Instance();
    EXPECT_TRUE(user->IsTestUser);
    // The buttons count from 1 and the table from 0, so "Test User 2" is entry 1.
    EXPECT_EQ(user->FbUid, qb::TestAccounts[1].FbUid);
    EXPECT_EQ(user->FullName, qb::TestAccounts[1].FullName);
    EXPECT_EQ(user->Email, qb::TestAccounts[1].Email);
    ASSERT_TRUE(LoginManager::Instance()->CurrentFacebookSessionData());
    EXPECT_EQ(LoginManager::Instance()->CurrentFacebookSessionData()->Uid, qb::TestAccounts[1].FbUid);
    EXPECT_TRUE(console.ContainsText("Connecting to"));

    // Five testers have indexes 0 to 4, so 5 is the first one past the end, and the details of the
    // tester chosen before must stay.
    user->PrepareTestUserFacebookData(5);
    EXPECT_EQ(user->FbUid, qb::TestAccounts[1].FbUid) << "an unknown tester changes nothing";
}

}

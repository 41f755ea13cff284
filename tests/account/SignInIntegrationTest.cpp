/*
 * Drives a running client against the loopback development server and judges sign-in by its
 * outward signs: the requests the server received, the views that are open, the console text and
 * the account record. The fixture has started server and client before a test body begins, so a
 * test moves the client on with StepUntil or by advancing its clock. The fixture's event times and
 * counters are never cleared, so they add up over a whole test, even across a restart. Tests that
 * disturb a session first wait for SignedIn and then compare what survived.
 */
#include "SignInFixture.h"

#include "account/TestAccounts.h"
#include "engine/ui/Canvas.h"
#include "support/UiInput.h"

#include <algorithm>

namespace {

using qb::ViewKey;
using qb::test::SignInIntegrationTest;

TEST_F(SignInIntegrationTest, FreshClientSignsInAsGuestAndOpensTheLobby)
{
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Login));
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));

    // The two size checks must stop the test, since the next line reads element 0 of both lists.
    // The difference is compared with "at least" because the connection itself and whole frames
    // add to the delay.
    ASSERT_FALSE(infoReadyAt.empty());
    ASSERT_EQ(connectedAt.size(), 1u);
    EXPECT_GE(connectedAt[0] - infoReadyAt[0], qb::LoginView::ContinueAuthDelay);

    auto received = server.Received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0]["_c"], "re_0");
    std::vector<std::string> deviceCheckKeys;
    // The key set is compared as a whole, so an extra field in a guest's first request fails the
    // test as surely as a missing one. Sorting makes the order of sending irrelevant.
    for (const auto& [key, value] : received[0].items())
        deviceCheckKeys.push_back(key);
    std::sort(deviceCheckKeys.begin(), deviceCheckKeys.end());
    EXPECT_EQ(deviceCheckKeys, (std::vector<std::string> { "_c", "device_id", "plat" }));
    EXPECT_EQ(received[1]["_c"], "us_2");
    EXPECT_EQ(received[1]["auth_type"], 1);
    EXPECT_FALSE(received[1].contains("fb_data"));

    auto* user = qb::UserManager::Instance();
    EXPECT_EQ(authorizedEvents, 1);
    EXPECT_TRUE(user->IsAuthorizedAsGuest());
    EXPECT_GT(user->ProfileId, 0);
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Login));

    // The loop ends at its next check; one started while connected makes no attempt.
    clock.Advance(qb::LoginManager::IntervalTryConnect / 1000.0);
    // The interval is in milliseconds and the clock takes seconds, hence the division by 1000.
    // After one full interval the loop has seen the connection and its counter is back at zero.
    EXPECT_EQ(qb::LoginManager::Instance()->ConnectionAttempt(), 0);
    // The sign-in above may have logged an attempt of its own, so the console is emptied before
    // the second loop starts.
    console.Clear();
    qb::LoginManager::Instance()->TryConnecting();
    clock.Step();
    EXPECT_FALSE(console.ContainsText("Connection attempt"));
    EXPECT_EQ(qb::LoginManager::Instance()->ConnectionAttempt(), 0);

    // Nothing that identifies the player or proves the session reached the log.
    for (const std::string& secret : { *user->DeviceId, *user->AuthKey, received[1].value("scrt", std::string("-")) })
        EXPECT_FALSE(console.ContainsText(secret));
}

// Whether `above` draws over `below`: a later root canvas, or a later branch of the same one.
bool DrawsAbove(engine::GameObject* above, engine::GameObject* below)
{
    auto* aboveCanvas = above->GetComponentInParent<engine::Canvas>()->RootCanvas();
    auto* belowCanvas = below->GetComponentInParent<engine::Canvas>()->RootCanvas();
    if (aboveCanvas != belowCanvas) {
        const auto order = engine::Canvas::DrawingOrder();
        // Both iterators point into the same list, so the larger one is the canvas drawn later, on
        // top of the other.
        return std::find(order.begin(), order.end(), aboveCanvas) > std::find(order.begin(), order.end(), belowCanvas);
    }
    // Climbs from an object to its ancestor directly under the root canvas. The object must lie
    // below the root, not be the root itself, or the climb would never meet it. Two objects in the
    // same branch get equal indexes, and neither counts as above.
    const auto branch = [root = aboveCanvas->Owner()](engine::GameObject* object) {
        while (object->Parent() != root)
            object = object->Parent();
        return object->SiblingIndex();
    };
    return branch(above) > branch(below);
}

// The lobby's first popups open one after another; the chips the daily bonus pays fly in
// over it, not under its shade.
TEST_F(SignInIntegrationTest, TheLobbysFirstPopupsComeInTurnAndTheChipsFlyAboveTheDailyBonus)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::DailyBonus); }, 5)) << "the daily bonus opens first";
    EXPECT_FALSE(navigator->IsOpen(ViewKey::WelcomeToLeagues)) << "one popup at a time";
    auto* bonus = navigator->Find(ViewKey::DailyBonus)->Owner();
    engine::GameObject* collect = nullptr;
    // The button is looked up again on each check, because it may not exist yet or may still be
    // inactive. The tap needs its final place on screen.
    ASSERT_TRUE(StepUntil([&] { return (collect = qb::test::FindObject(bonus, "Collect")) && collect->ActiveInHierarchy(); }, 10));
    qb::test::TapAt(qb::test::ScreenCenterOf(collect));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::CurrencyAddedView); }, 10)) << "the chips fly in";
    EXPECT_TRUE(DrawsAbove(navigator->Find(ViewKey::CurrencyAddedView)->Owner(), bonus));
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Lobby)) << "the fly-in is a popup: the lobby stays under it";

    // The welcome waits its turn behind the bonus, so closing the bonus is what lets it open.
    run.ClosePopup(ViewKey::DailyBonus);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::WelcomeToLeagues); }, 5)) << "then the league welcome";
    EXPECT_FALSE(navigator->IsOpen(ViewKey::DailyBonus));
}

TEST_F(SignInIntegrationTest, SecondRunOnTheSamePreferenceFileIsTheSameAccount)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    // Profile and device are kept as copies, because they are compared after this client has been
    // stopped.
    int firstProfile = qb::UserManager::Instance()->ProfileId;
    std::string firstDevice = *qb::UserManager::Instance()->DeviceId;
    StopClient();

    // StopClient leaves the preference file and the server alone. The file is removed in SetUp and
    // TearDown, so the second client finds what the first one wrote.
    StartClient(server.Port());
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(*qb::UserManager::Instance()->DeviceId, firstDevice);
    EXPECT_EQ(qb::UserManager::Instance()->ProfileId, firstProfile);
}

TEST_F(SignInIntegrationTest, ReconnectAfterTheServerDropsResumesTheSession)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    // Must come before the drop: the us_2 of the first sign-in would otherwise be counted below as
    // a new one.
    server.ClearReceived();
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Reconnect); }));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("sy_4") == 1 && !network->IsReconnecting(); }));
    EXPECT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::Reconnect); }));
    EXPECT_TRUE(network->IsConnected());

    // Counted again after the reconnect view has closed, to catch a repeated sy_4. With no us_2
    // and still one authorized event, the session was resumed and not signed in anew.
    EXPECT_EQ(server.CountReceived("sy_4"), 1u);
    EXPECT_EQ(server.CountReceived("us_2"), 0u);
    EXPECT_TRUE(qb::UserManager::Instance()->IsAuthorized);
    EXPECT_FALSE(network->IsShutdown());
    EXPECT_EQ(authorizedEvents, 1);
}

TEST_F(SignInIntegrationTest, WithNoServerThirtyAttemptsThenTheDisconnectedScreen)
{
    // SetUp has already started a client on a live server, so that one is stopped and a new one
    // started once the port is dead.
    StopClient();
    server.Stop();
    StartClient(server.Port()); // nothing listens there any more
    console.Clear();

    // The extra second puts the checks between two attempts, clear of the moment at which one is
    // made.
    clock.Advance(qb::LoginView::ContinueAuthDelay + 1.0);
    EXPECT_TRUE(console.ContainsText("Connection attempt #1"));
    EXPECT_FALSE(console.ContainsText("Connection attempt #2"));
    // Attempts are five seconds apart: number 1 plus 28 more intervals gives number 29. One more
    // interval brings number 30, and the one after that ends in the failure message in place of a
    // 31st attempt.
    clock.Advance(28 * 5.0);
    EXPECT_TRUE(console.ContainsText("Connection attempt #29"));
    EXPECT_FALSE(console.ContainsText("Connection attempt #30"));
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Disconnected));
    clock.Advance(5.0);
    EXPECT_TRUE(console.ContainsText("Connection attempt #30"));
    clock.Advance(5.0);
    EXPECT_FALSE(console.ContainsText("Connection attempt #31"));
    EXPECT_TRUE(console.ContainsText("Connection failed after #30 attempts."));
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Disconnected));
    EXPECT_FALSE(qb::UserManager::Instance()->IsAuthorized);
}

}

namespace {

TEST_F(SignInIntegrationTest, RestartReturnsToTheLoginScreenAndSignsInAgainAtOnce)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    int profile = qb::UserManager::Instance()->ProfileId;
    clock.Advance(qb::LoginManager::IntervalTryConnect / 1000.0); // the first connect loop ends
    server.ClearReceived();

    network->RestartApp();
    // Checked without moving the clock, so RestartApp itself must have opened the login screen and
    // dropped the authorization before it returns.
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Login));
    EXPECT_FALSE(qb::UserManager::Instance()->IsAuthorized);
    EXPECT_FALSE(qb::LoginManager::Instance()->SwitchedAccount); // consumed by the login screen
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(qb::UserManager::Instance()->ProfileId, profile);
    EXPECT_EQ(server.CountReceived("us_2"), 1u);
    // One event from the first sign-in and one from the sign-in after the restart.
    EXPECT_EQ(authorizedEvents, 2);
}

}

namespace {

// A development build's test user: the server sees that tester's social session and signs
// the device in to that tester's account, not to the device's guest.
TEST_F(SignInIntegrationTest, ATestUserSignsInToThatTestersSocialAccount)
{
    ASSERT_TRUE(StepUntil([&] { return engine::Time::RealTime() >= 1.6; })); // the intro has shown the buttons
    ASSERT_TRUE(qb::test::Tap("TestLogin"));
    // Gives the client a frame to react to the first tap before the tester's button is looked up.
    clock.Step();
    ASSERT_TRUE(qb::test::Tap("Test User 3"));
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));

    auto received = server.Received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0]["_c"], "re_0");
    // The list counts from zero, so "Test User 3" is entry 2. A guest's first request has no
    // fb_data; here it carries the tester's uid, and the sign-in that follows has auth_type 2
    // where a guest's has 1.
    EXPECT_EQ(received[0]["fb_data"]["uid"], qb::TestAccounts[2].FbUid);
    EXPECT_EQ(received[1]["auth_type"], 2);
    auto* user = qb::UserManager::Instance();
    EXPECT_TRUE(user->IsAuthorizedWithFacebook());
    EXPECT_EQ(user->FbUid, qb::TestAccounts[2].FbUid);
    EXPECT_EQ(user->Username, qb::TestAccounts[2].FullName);
}

}

/*
 * Runs the reconnect, disconnected and network status screens in simulated frames and checks their
 * timing, texts and effect on the connection. The pages are built under one popup canvas, and the
 * two full screens are registered with a ViewManager that shows and hides them. Attempts are read
 * from the NetworkManager, requests from the development server, and hide events from a list the
 * fixture fills. Time advances by whole frames, so the expectations sit a little before and after
 * each deadline.
 */
#include "NetworkFixture.h"
#include "engine/BuildScope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "net/DisconnectedView.h"
#include "net/NetworkStatusView.h"
#include "net/ReconnectView.h"
#include "support/UiInput.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <cmath>

namespace qb::test {
namespace {

using testing::Contains;

// The connection screens under a navigator, beside a NetworkManager on a development server.
class ConnectivityScreensTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        {
            // The scope covers the building of the whole tree and closes before the first Step, so
            // every page and its registration is in place when frames begin to run.
            engine::BuildScope scope;
            auto* root = engine::GameObject::Create("UI");
            views = root->AddComponent<ViewManager>();
            auto* popups = engine::RectTransform::CreateObject("Popup Canvas", root)->Owner();
            popups->AddComponent<engine::Canvas>()->SetSortingOrder(1);
            reconnect = BuildReconnectView(popups);
            disconnected = BuildDisconnectedView(popups);
            strip = BuildNetworkStatusView(popups);
            views->AddView(reconnect);
            views->AddView(disconnected);
        }
        _hidden = View::OnViewHidden.Subscribe([this](ViewKey key) { hidden.push_back(key); });
        Step();
        // Hide events raised while the pages start up are dropped, so the list holds only what a
        // test causes.
        hidden.clear();
    }

    void TearDown() override
    {
        // The handler captures this fixture, so it is unsubscribed before the base class takes the
        // scene down.
        _hidden.Reset();
        NetworkTest::TearDown();
    }

    // Converts to frames at 60 per second, rounded to the nearest: 0.45 s is 27 frames, and 0.52 s
    // is 31.2 and becomes 31.
    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    // A connection that came up once and then dropped, with the server gone so every
    // attempt is refused.
    void LoseTheConnectionForGood()
    {
        ConnectAndWait();
        DropAndWait();
        server.Stop();
    }

    ViewManager* views { nullptr };
    ReconnectView* reconnect { nullptr };
    DisconnectedView* disconnected { nullptr };
    NetworkStatusView* strip { nullptr };
    std::vector<ViewKey> hidden;

private:
    engine::Subscription _hidden;
};

TEST_F(ConnectivityScreensTest, TheReconnectScreenTriesHalfASecondAfterOpeningThenEveryThreeSeconds)
{
    LoseTheConnectionForGood();
    views->Show(ViewKey::Reconnect);
    // Counted from opening, the checks fall at 0.45 s (no attempt), 0.55 s (one), 3.45 s (still
    // one) and 3.55 s (two), which brackets attempts at 0.5 s and 3.5 s.
    Seconds(0.45);
    EXPECT_EQ(network->ReconnectAttempt(), 0);
    Seconds(0.1);
    EXPECT_EQ(network->ReconnectAttempt(), 1);
    Seconds(2.9);
    EXPECT_EQ(network->ReconnectAttempt(), 1);
    Seconds(0.1);
    EXPECT_EQ(network->ReconnectAttempt(), 2);

    engine::Application::SetInternetReachable(false);
    network->SetIsNetworkAvailable(false);
    // Six seconds span two retry intervals, yet the count stays at 2 while the network is
    // unavailable; the log line shows the state was looked at.
    Seconds(6);
    EXPECT_EQ(network->ReconnectAttempt(), 2);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Log, "NetworkManager.Instance.IsNetworkAvailable = False"));
}

TEST_F(ConnectivityScreensTest, ClosingStopsTheAttemptsAndReopeningFadesInAnew)
{
    LoseTheConnectionForGood();
    views->Show(ViewKey::Reconnect);
    Seconds(0.6);
    EXPECT_EQ(network->ReconnectAttempt(), 1);
    views->Hide(ViewKey::Reconnect);
    // Seven seconds would hold two more attempts if the timer outlived the screen.
    Seconds(7);
    EXPECT_EQ(network->ReconnectAttempt(), 1);

    // Reopening restarts both the fade and the half-second delay, but the attempt count carries on
    // from 1 to 2.
    views->Show(ViewKey::Reconnect);
    EXPECT_EQ(reconnect->modal->Alpha(), 0);
    Seconds(0.45);
    EXPECT_EQ(network->ReconnectAttempt(), 1);
    Seconds(0.1);
    EXPECT_EQ(network->ReconnectAttempt(), 2);
}

TEST_F(ConnectivityScreensTest, OnRestoreItSendsOneDeviceCheckAndHides)
{
    ConnectAndWait();
    DropAndWait();
    // Clears the requests recorded so far, so the count of re_0 below covers only the restored
    // connection. The server keeps running here, so the attempt made at 0.5 s can succeed.
    server.ClearReceived();
    views->Show(ViewKey::Reconnect);
    Seconds(0.55);
    ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
    EXPECT_FALSE(reconnect->Owner()->ActiveSelf());
    EXPECT_THAT(hidden, Contains(ViewKey::Reconnect));
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("re_0") == 1; }));
    // Long enough to pass the next three-second retry, which would show up as a second device
    // check if the timer still ran.
    Seconds(3.5);
    EXPECT_EQ(server.CountReceived("re_0"), 1u);
    // The attempt counts until the session is resumed, not when the socket comes up.
    EXPECT_EQ(network->ReconnectAttempt(), 1);
    network->Reconnected();
    EXPECT_EQ(network->ReconnectAttempt(), 0);
}

struct ShutdownCase {
    const char* name;
    // Left empty for the case in which nothing ended the connection; the screen then keeps its
    // layout text.
    std::function<void(NetworkManager&)> end;
    const char* text;
};

class DisconnectedTextTest : public ConnectivityScreensTest, public testing::WithParamInterface<ShutdownCase> {};

TEST_P(DisconnectedTextTest, ExplainsWhyTheConnectionEnded)
{
    // No server to reach, so no attempt can come up between two reconnects.
    server.Stop();
    if (GetParam().end)
        GetParam().end(*network);
    views->Show(ViewKey::Disconnected);
    Step();
    EXPECT_EQ(disconnected->textMessage->GetText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Reasons, DisconnectedTextTest,
    testing::Values(
        ShutdownCase { "OtherDevice", [](NetworkManager& n) { n.Shutdown(ShutdownReason::DuplicateSession); },
            DisconnectedView::OtherDeviceText },
        ShutdownCase { "Banned", [](NetworkManager& n) { n.Shutdown(ShutdownReason::UserBanned); }, DisconnectedView::GenericText },
        ShutdownCase { "TimedOut", [](NetworkManager& n) { n.Shutdown(ShutdownReason::TimedOut); }, DisconnectedView::GenericText },
        ShutdownCase { "TwentyFailedAttempts",
            [](NetworkManager& n) {
                // The bound is inclusive, so Reconnect is called once more than the limit: with a
                // limit of N, the attempts run from 0 to N.
                for (int attempt = 0; attempt <= NetworkManager::MaxReconnectAttempts; ++attempt)
                    n.Reconnect();
            },
            DisconnectedView::GenericText },
        ShutdownCase { "NeverConnected", nullptr, DisconnectedView::LayoutText }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectivityScreensTest, RestartHidesTheScreenAndRestartsTheSession)
{
    network->Shutdown(ShutdownReason::UserBanned);
    views->Show(ViewKey::Disconnected);
    Seconds(0.5);
    // Pressing the button must hide the page, lift the shutdown and have the account layer rebuild
    // the views exactly once.
    ASSERT_TRUE(Tap("Restart"));
    EXPECT_FALSE(disconnected->Owner()->ActiveSelf());
    EXPECT_FALSE(network->IsShutdown());
    EXPECT_EQ(session->Count("RestartViews"), 1u);
    EXPECT_THAT(hidden, Contains(ViewKey::Disconnected));
}

TEST_F(ConnectivityScreensTest, TheStatusStripFollowsTheDevicesReachability)
{
    EXPECT_EQ(strip->modal->Alpha(), 0);
    network->SetIsNetworkAvailable(false);
    // The strip fades in first and the icon only afterwards: opaque strip with no icon at 0.25 s,
    // opaque icon at about 0.77 s.
    Seconds(0.25);
    EXPECT_NEAR(strip->modal->Alpha(), 1, 1e-3);
    EXPECT_EQ(strip->iconDisconnected->Alpha(), 0);
    Seconds(0.52);
    EXPECT_NEAR(strip->iconDisconnected->Alpha(), 1, 1e-3);

    // The lost icon vanishes at once. Counted from here, the restored icon is full at 0.5 s, the
    // strip still opaque at 2.4 s and gone at 3.1 s.
    network->SetIsNetworkAvailable(true);
    EXPECT_EQ(strip->iconDisconnected->Alpha(), 0);
    Seconds(0.5);
    EXPECT_NEAR(strip->iconConnected->Alpha(), 1, 1e-3);
    Seconds(1.9);
    EXPECT_NEAR(strip->modal->Alpha(), 1, 1e-3);
    Seconds(0.7);
    EXPECT_NEAR(strip->modal->Alpha(), 0, 1e-3);
}

}
}

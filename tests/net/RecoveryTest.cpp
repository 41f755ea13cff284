/*
 * Steps the network manager through pinging, reconnecting, shutting down, restarting, and changes
 * of focus and reachability. Time is simulated: Advance moves the test clock, while ServerPings
 * waits in real time for requests to reach the server. The socket and the session's connected flag
 * are separate states, and some tests hold them apart on purpose. Where raised and session->calls
 * are cleared midway, the later checks see just the step under test.
 */
#include "NetworkFixture.h"

#include "engine/ManualClock.h"
#include "foundation/ServerRequest.h"

#include <thread>

namespace qb::test {
namespace {

using engine::LogLevel;

// Half-second frames keep the 30 s waits short to step through.
class RecoveryTest : public NetworkTest {
protected:
    void Advance(double seconds) { clock.Advance(seconds); }
    // Waits for an exact count and returns as soon as it is reached, so it cannot show that no
    // further ping follows.
    bool ServerPings(size_t count)
    {
        return server.WaitFor([&] { return server.CountReceived("sy_1") == count; });
    }
    // 0.5 is exact in binary, so 59 frames make exactly 29.5 s and the sixtieth lands on 30 s
    // without rounding.
    engine::ManualClock clock { 0.5 };
};

TEST_F(RecoveryTest, PingGoesOutAtOnceThenEveryThirtySecondsAndARestartKeepsOneRoutine)
{
    ConnectAndWait();
    network->StartPinging();
    EXPECT_TRUE(ServerPings(1));
    Advance(29.5);
    EXPECT_EQ(server.CountReceived("sy_1"), 1u);
    Advance(0.5);
    EXPECT_TRUE(ServerPings(2));

    network->StartPinging();
    EXPECT_TRUE(ServerPings(3));
    // Had the first routine survived the restart, both would ping now and the count would be 5,
    // not 4.
    Advance(30);
    EXPECT_TRUE(ServerPings(4));
    EXPECT_FALSE(server.WaitFor([&] { return server.CountReceived("sy_1") > 4; }, std::chrono::milliseconds(50)));

    network->StopPinging();
    Advance(60);
    EXPECT_EQ(server.CountReceived("sy_1"), 4u);
}

TEST_F(RecoveryTest, WhileDisconnectedThePingRoutineRunsButSendsNothing)
{
    network->StartPinging();
    Advance(90);
    EXPECT_TRUE(network->IsPinging());
    ConnectAndWait();
    Advance(30);
    // Pings skipped while offline are not made up for: the 90 s would have held several, yet one
    // arrives, and no new StartPinging was needed.
    EXPECT_TRUE(ServerPings(1));
}

TEST_F(RecoveryTest, TwentyAttemptsThenTheTwentyFirstShutsDownIntoTheDisconnectedState)
{
    ConnectAndWait();
    DropAndWait();
    server.SetRefusing(true);
    for (int attempt = 1; attempt <= NetworkManager::MaxReconnectAttempts; ++attempt) {
        network->Reconnect();
        EXPECT_TRUE(network->IsReconnecting());
        EXPECT_EQ(network->ReconnectAttempt(), attempt);
        // The refusal has to be heard before the next Reconnect, so that each call counts as an
        // attempt of its own.
        ASSERT_TRUE(Pump([&] { return session->Count("AlertConnectionRefused") == size_t(attempt); }));
    }
    EXPECT_TRUE(Console().Contains(LogLevel::Log, "Reconnect attempt 20"));
    raised.clear();
    session->calls.clear();

    // The call after attempt 20 makes no further attempt: it shuts down with ReconnectFailed and
    // sets the counter back to 0.
    network->Reconnect();
    EXPECT_TRUE(network->IsShutdown());
    EXPECT_EQ(network->LastShutdownReason(), ShutdownReason::ReconnectFailed);
    EXPECT_EQ(network->ReconnectAttempt(), 0);
    EXPECT_FALSE(network->IsReconnecting());
    EXPECT_EQ(raised, (std::vector<std::string> { "OnDisconnected" }));
    EXPECT_EQ(session->calls, (std::vector<std::string> { "HideReconnect", "ShowDisconnected" }));

    // No silent second round of attempts behind the disconnected screen.
    network->Reconnect();
    Step();
    EXPECT_EQ(network->ReconnectAttempt(), 0);
    EXPECT_EQ(session->Count("AlertConnectionRefused"), 0u);
}

TEST_F(RecoveryTest, ReconnectWhileTheSocketIsUpOnlyWarns)
{
    ConnectAndWait();
    network->Reconnect();
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "Why is this reconnect coming?"));
    EXPECT_EQ(network->ReconnectAttempt(), 0);
}

TEST_F(RecoveryTest, ASuccessfulReconnectRestoresTheConnectionAndTheCounter)
{
    ConnectAndWait();
    DropAndWait();
    network->Reconnect();
    ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
    EXPECT_EQ(Raised("OnConnectionRestored"), 1u);
    // An open socket does not end the recovery: the flag and the count of 1 stay until
    // Reconnected() clears both.
    EXPECT_EQ(network->ReconnectAttempt(), 1);
    EXPECT_TRUE(network->IsReconnecting());
    network->Reconnected();
    EXPECT_FALSE(network->IsReconnecting());
    EXPECT_EQ(network->ReconnectAttempt(), 0);
}

TEST_F(RecoveryTest, ShutdownWhileConnectedLeavesTheSocketOpenAndTheSessionDown)
{
    ConnectAndWait();
    network->Shutdown(ShutdownReason::DuplicateSession);
    EXPECT_EQ(raised, (std::vector<std::string> { "OnConnected", "OnDisconnected" }));
    EXPECT_EQ(session->calls, (std::vector<std::string> { "ShowDisconnected" }));
    EXPECT_EQ(network->LastShutdownReason(), ShutdownReason::DuplicateSession);
    EXPECT_TRUE(network->IsSocketConnected());

    // The periodic check must not bring a shut-down session back.
    Advance(31);
    EXPECT_FALSE(network->IsConnected());
    EXPECT_EQ(Raised("OnConnectionRestored"), 0u);
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST_F(RecoveryTest, RestartAppResetsTheSessionAndTheLossOpensNoScreen)
{
    ConnectAndWait();
    network->Shutdown(ShutdownReason::TimedOut);
    session->calls.clear();
    raised.clear();

    network->RestartApp();
    EXPECT_FALSE(network->IsShutdown());
    EXPECT_EQ(session->calls, (std::vector<std::string> { "ResetTableModel", "Logout:signOut", "SetSwitchedAccount", "RestartViews" }));
    EXPECT_EQ(raised, (std::vector<std::string> { "OnAppRestarted" }));
    Step();
    EXPECT_EQ(session->Count("ShowDisconnected"), 0u);
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));

    // The next connection counts as a first one again.
    ConnectAndWait();
    EXPECT_EQ(Raised("OnConnected"), 1u);
}

TEST_F(RecoveryTest, ALossAfterRestartWhileConnectedRaisesOnDisconnectedWithoutAScreen)
{
    ConnectAndWait();
    raised.clear();
    network->RestartApp(true, false);
    // The session was up at the restart, so the close heard in this Step still raises
    // OnDisconnected, after OnAppRestarted.
    Step();
    EXPECT_EQ(raised, (std::vector<std::string> { "OnAppRestarted", "OnDisconnected" }));
    EXPECT_EQ(session->Count("ShowDisconnected"), 0u);
    EXPECT_EQ(session->Count("RestartViews"), 0u);
}

TEST_F(RecoveryTest, RegainingFocusWithTheSocketClosedMarksTheConnectionDownAtOnce)
{
    ConnectAndWait();
    server.DropConnections();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls without draining the main-thread queue. Pump would deliver the loss notice, and the
    // test needs it still waiting when focus returns.
    while (network->IsSocketConnected() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    engine::Application::SetFocus(false);
    EXPECT_TRUE(network->IsConnected());
    engine::Application::SetFocus(true);
    EXPECT_FALSE(network->IsConnected());
    EXPECT_EQ(session->Count("ShowReconnect"), 1u);
    // Now the waiting notice is delivered; the connection is already marked down, so no second
    // screen may open.
    Step();
    EXPECT_EQ(session->Count("ShowReconnect"), 1u);
}

TEST_F(RecoveryTest, GoingOfflineAndOnlineRaisesEachEventOnceAtTheNextCheck)
{
    engine::Application::SetInternetReachable(false);
    Advance(29.5);
    EXPECT_TRUE(raised.empty());
    Advance(0.5);
    EXPECT_EQ(raised, (std::vector<std::string> { "OnNetworkLost" }));
    // A second check that still finds no network must not repeat OnNetworkLost; the return is
    // noticed at the check after that.
    Advance(30);
    engine::Application::SetInternetReachable(true);
    Advance(30);
    EXPECT_EQ(raised, (std::vector<std::string> { "OnNetworkLost", "OnNetworkRestored" }));
    EXPECT_TRUE(network->IsNetworkAvailable());
}

}
}

/*
 * Gives network tests a NetworkManager connected to a local development server, with a fake in
 * place of the account, screen, table and tutorial layers. The fake answers from plain fields and
 * logs each action as text, while the fixture records the manager's events and incoming messages.
 * Tests set the fields, drive the connection with ConnectAndWait and DropAndWait, and then read
 * those records. One fake stands behind all four seams, so its log keeps the order of calls across
 * them.
 */
#pragma once

#include "support/EngineFixture.h"
#include "Pump.h"
#include "devserver/DevServer.h"
#include "engine/GameObject.h"
#include "net/NetworkManager.h"
#include "foundation/TutorialMode.h"
#include "protocol/NetworkSettings.h"
#include "net/AccountSession.h"
#include "net/ConnectionScreens.h"
#include "net/TableReset.h"

#include <memory>
#include <string>
#include <vector>

namespace qb::test {

// A scripted account layer: answers what the connection asks and records what it does.
class FakeSession final : public AccountSession, public ConnectionScreens, public TableReset, public TutorialMode {
public:
    // The answers are read from the fields at each call, so a test can change one midway and the
    // next question sees it.
    bool IsAuthorized() const override { return authorized; }
    std::optional<std::string> DeviceId() const override { return deviceId; }
    int PlatformId() const override { return 2; }
    std::string AuthorizedChannelId() const override { return channelId; }
    std::optional<nlohmann::ordered_json> FacebookSession() const override { return facebook; }
    std::optional<nlohmann::ordered_json> FirebaseSession() const override { return firebase; }
    bool SignedInWithFacebook() const override { return signedInWithFacebook; }
    bool SignedInWithFirebase() const override { return signedInWithFirebase; }
    std::optional<std::string> FirebaseToken() const override { return firebaseToken; }
    std::optional<std::string> PushToken() const override { return pushToken; }
    bool InTutorialMode() const override { return inTutorial; }

    void ShowReconnect() override { calls.push_back("ShowReconnect"); }
    void HideReconnect() override { calls.push_back("HideReconnect"); }
    void ShowDisconnected() override { calls.push_back("ShowDisconnected"); }
    // Keeps the callback instead of running it; a test plays the player's press by calling
    // pressReconnect. A second alert replaces the first callback.
    void AlertConnectionRefused(std::function<void()> onReconnect) override
    {
        calls.push_back("AlertConnectionRefused");
        pressReconnect = std::move(onReconnect);
    }
    // The text becomes part of the entry, so a toast is counted by its full string, such as
    // "TestToast:hello".
    void TestToast(std::string_view text) override { calls.push_back("TestToast:" + std::string(text)); }
    void RestartViews() override { calls.push_back("RestartViews"); }
    void ResetTableModel() override { calls.push_back("ResetTableModel"); }
    // The two kinds of logout are logged as different entries, and counting "Logout" does not
    // include "Logout:signOut".
    void Logout(bool signOut) override { calls.push_back(signOut ? "Logout:signOut" : "Logout"); }
    void SetSwitchedAccount() override { calls.push_back("SetSwitchedAccount"); }
    void AlertNoReply(std::function<void()> onRetry) override
    {
        calls.push_back("AlertNoReply");
        pressRetry = std::move(onRetry);
    }
    void RestartSignIn() override { calls.push_back("RestartSignIn"); }

    size_t Count(const std::string& call) const { return size_t(std::count(calls.begin(), calls.end(), call)); }

    // By default this is a device with an id but no sign-in, no linked account and no tokens.
    bool authorized { false };
    std::optional<std::string> deviceId { "device-7f3a" };
    std::string channelId { "ch-1" };
    std::optional<nlohmann::ordered_json> facebook;
    std::optional<nlohmann::ordered_json> firebase;
    bool signedInWithFacebook { false };
    bool signedInWithFirebase { false };
    std::optional<std::string> firebaseToken;
    std::optional<std::string> pushToken;
    bool inTutorial { false };
    std::function<void()> pressReconnect;
    std::function<void()> pressRetry;
    std::vector<std::string> calls;
};

// A NetworkManager on a "Systems" object, pointed at a development server on a free
// loopback port. Events raised by the manager are counted from the start.
class NetworkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The server starts first because its port is needed below.
        ASSERT_TRUE(server.Start());
        session = fake.get();
        // All four seams are filled before the manager is created, so it finds the fake from its
        // first frame.
        AccountSessionSeam.Install(fake);
        ConnectionScreensSeam.Install(fake);
        TableResetSeam.Install(fake);
        TutorialModeSeam.Install(fake);
        auto* systems = engine::GameObject::Create("Systems");
        network = systems->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        // Subscribed before the first Step, so nothing raised during start-up is missed; the names
        // raised up to then are cleared at the end, leaving tests to count from zero.
        events += NetworkManager::OnConnected.Subscribe([this] { raised.push_back("OnConnected"); });
        events += NetworkManager::OnConnectionRestored.Subscribe([this] { raised.push_back("OnConnectionRestored"); });
        events += NetworkManager::OnDisconnected.Subscribe([this] { raised.push_back("OnDisconnected"); });
        events += NetworkManager::OnNetworkLost.Subscribe([this] { raised.push_back("OnNetworkLost"); });
        events += NetworkManager::OnNetworkRestored.Subscribe([this] { raised.push_back("OnNetworkRestored"); });
        events += NetworkManager::OnAppRestarted.Subscribe([this] { raised.push_back("OnAppRestarted"); });
        events += NetworkManager::OnReadMessage.Subscribe([this](const nlohmann::json& message) { messages.push_back(message); });
        Step();
        raised.clear();
    }

    void TearDown() override
    {
        // The handlers capture this fixture and go first. Work queued for the main thread is
        // drained after the engine is down so it does not run in a later test, and the server
        // stops last.
        events.Reset();
        EngineTest::TearDown();
        engine::MainThread::Drain();
        server.Stop();
    }

    bool Pump(const std::function<bool()>& condition) { return testing_support::PumpUntil(condition); }

    // Waits for both ends. The accepted count must grow, which proves a new connection: after one
    // earlier accept it has to reach 2. Exactly one open connection then shows that the dropped
    // one is gone from the server's side too.
    void ConnectAndWait()
    {
        const size_t before = server.AcceptedCount();
        network->Connect();
        ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
        ASSERT_TRUE(server.WaitFor([&] { return server.AcceptedCount() > before && server.ConnectionCount() == 1; }));
    }

    // Drops the connection from the server's side and waits until the client has seen it.
    void DropAndWait()
    {
        server.DropConnections();
        // The client notices the loss only as its events are pumped, so a test that skipped this
        // wait could still read the old state.
        ASSERT_TRUE(Pump([&] { return !network->IsConnected(); }));
    }

    size_t Raised(const std::string& event) const { return size_t(std::count(raised.begin(), raised.end(), event)); }

    // Uses the development proof key, the same one NetworkSettings falls back to, so that sign-in
    // can succeed.
    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::shared_ptr<FakeSession> fake { std::make_shared<FakeSession>() };
    // A plain pointer to the object that fake owns, for shorter access in tests.
    FakeSession* session { nullptr };
    NetworkManager* network { nullptr };
    engine::SubscriptionSet events;
    std::vector<std::string> raised;
    // Grows for the whole test and is not cleared after start-up; to wait for a new reply, note
    // the size first.
    std::vector<nlohmann::json> messages;
};

}

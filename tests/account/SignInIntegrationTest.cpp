#include "account/AccountAnswers.h"
#include "net/ConnectionScreens.h"
#include "account/LoginManager.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "net/ReconnectView.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "support/NavigatorRig.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using qb::ViewKey;

class StandInScreen final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// One run of the client against a development server over loopback: the connection and
// the dispatcher on "Systems", the navigator with the login screen first, fresh sign-in
// services and the account layer's hooks. The preference file outlives the run.
class SignInIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path()
            / ("qb-signin-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        StartClient(server.Port());
    }

    void TearDown() override
    {
        StopClient();
        server.Stop();
        std::filesystem::remove(preferences);
    }

    void StartClient(uint16_t port)
    {
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        platform::SocialNetwork::Install(std::make_shared<platform::LocalSocialNetwork>());
        platform::IdentityService::Install(std::make_shared<platform::LocalIdentityService>());
        platform::AppleSignIn::Install(std::make_shared<platform::LocalAppleSignIn>());
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        qb::ConnectionScreensSeam.Install(std::make_shared<qb::NavigatorConnectionScreens>());
        qb::AccountRepliesSeam.Install(std::make_shared<qb::AccountRepliesAnswer>());
        events += qb::LoginManager::OnFacebookInfoReady.Subscribe([this] { infoReadyAt.push_back(engine::Time::RealTime()); });
        events += qb::NetworkManager::OnConnected.Subscribe([this] { connectedAt.push_back(engine::Time::RealTime()); });
        events += qb::UserManager::OnUserAuthorized.Subscribe([this] { ++authorizedEvents; });

        auto* systems = engine::GameObject::Create("Systems");
        network = systems->AddComponent<qb::NetworkManager>();
        network->SetHostEnvironment(qb::HostEnvironment::Localhost);
        network->SetPort(port);
        systems->AddComponent<qb::UserActionDispatcher>();

        auto rig = qb::test::NavigatorRig::Create();
        navigator = rig.navigator;
        auto* pages = rig.pages;
        auto* popups = rig.popups;
        navigator->AddView(qb::LoginView::Create(pages));
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Table, ViewKey::Disconnected })
            AddScreen(key, pages);
        AddScreen(ViewKey::Alert, popups);
        navigator->AddView(qb::BuildReconnectView(popups));
        navigator->SetStartingViewKey(ViewKey::Login);
        clock.Step();
    }

    void StopClient()
    {
        events.Reset();
        engine::Application::ResetForTests();
        engine::MainThread::Drain();
        platform::SocialNetwork::Install(nullptr);
        platform::IdentityService::Install(nullptr);
        platform::AppleSignIn::Install(nullptr);
    }

    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(qb::ViewKeyName(key), canvas)->AddComponent<StandInScreen>();
        screen->SetKey(key);
        navigator->AddView(screen);
    }

    // Steps frames until the condition holds; the wall-clock bound only stops a broken test.
    bool StepUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    bool SignedIn()
    {
        auto* user = qb::UserManager::Instance();
        return user && user->IsAuthorized && navigator->IsOpen(ViewKey::Lobby);
    }

    devserver::DevServer server { { .proofKey = std::string(qb::NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    qb::NetworkManager* network { nullptr };
    qb::ViewManager* navigator { nullptr };
    std::vector<double> infoReadyAt;
    std::vector<double> connectedAt;
    int authorizedEvents { 0 };
};

TEST_F(SignInIntegrationTest, FreshClientSignsInAsGuestAndOpensTheLobby)
{
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Login));
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));

    ASSERT_FALSE(infoReadyAt.empty());
    ASSERT_EQ(connectedAt.size(), 1u);
    EXPECT_GE(connectedAt[0] - infoReadyAt[0], qb::LoginView::ContinueAuthDelay);

    auto received = server.Received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0]["_c"], "re_0");
    std::vector<std::string> deviceCheckKeys;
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
    EXPECT_EQ(qb::LoginManager::Instance()->ConnectionAttempt(), 0);
    console.Clear();
    qb::LoginManager::Instance()->TryConnecting();
    clock.Step();
    EXPECT_FALSE(console.ContainsText("Connection attempt"));
    EXPECT_EQ(qb::LoginManager::Instance()->ConnectionAttempt(), 0);

    // Nothing that identifies the player or proves the session reached the log.
    for (const std::string& secret : { *user->DeviceId, *user->AuthKey, received[1].value("scrt", std::string("-")) })
        EXPECT_FALSE(console.ContainsText(secret));
}

TEST_F(SignInIntegrationTest, SecondRunOnTheSamePreferenceFileIsTheSameAccount)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    int firstProfile = qb::UserManager::Instance()->ProfileId;
    std::string firstDevice = *qb::UserManager::Instance()->DeviceId;
    StopClient();

    StartClient(server.Port());
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(*qb::UserManager::Instance()->DeviceId, firstDevice);
    EXPECT_EQ(qb::UserManager::Instance()->ProfileId, firstProfile);
}

TEST_F(SignInIntegrationTest, ReconnectAfterTheServerDropsResumesTheSession)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    server.ClearReceived();
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Reconnect); }));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("sy_4") == 1 && !network->IsReconnecting(); }));
    EXPECT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::Reconnect); }));
    EXPECT_TRUE(network->IsConnected());

    EXPECT_EQ(server.CountReceived("sy_4"), 1u);
    EXPECT_EQ(server.CountReceived("us_2"), 0u);
    EXPECT_TRUE(qb::UserManager::Instance()->IsAuthorized);
    EXPECT_FALSE(network->IsShutdown());
    EXPECT_EQ(authorizedEvents, 1);
}

TEST_F(SignInIntegrationTest, WithNoServerThirtyAttemptsThenTheDisconnectedScreen)
{
    StopClient();
    server.Stop();
    StartClient(server.Port()); // nothing listens there any more
    console.Clear();

    clock.Advance(qb::LoginView::ContinueAuthDelay + 1.0);
    EXPECT_TRUE(console.ContainsText("Connection attempt #1"));
    EXPECT_FALSE(console.ContainsText("Connection attempt #2"));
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
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Login));
    EXPECT_FALSE(qb::UserManager::Instance()->IsAuthorized);
    EXPECT_FALSE(qb::LoginManager::Instance()->SwitchedAccount); // consumed by the login screen
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(qb::UserManager::Instance()->ProfileId, profile);
    EXPECT_EQ(server.CountReceived("us_2"), 1u);
    EXPECT_EQ(authorizedEvents, 2);
}

}

#pragma once

#include "account/LoginManager.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/Debug.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "foundation/ServerRequest.h"
#include "foundation/StorageManager.h"
#include "net/DisconnectedView.h"
#include "net/NetworkManager.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "protocol/NetworkSettings.h"
#include "support/ClientRun.h"
#include "support/ServerAnswers.h"
#include "ui/AlertView.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::test {

using qb::ViewKey;

// One run of the client against a development server over loopback, started as the
// client starts itself, on the device's sign-in services. The preference file outlives
// the run.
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
        run.beforeStart = [this] {
            qb::test::ClientRun::MarkReturningDevice();
            answers.CountFromStart();
            platform::SocialNetwork::Install(social);
            platform::IdentityService::Install(identity);
            platform::AppleSignIn::Install(apple);
            events += qb::LoginManager::OnFacebookInfoReady.Subscribe([this] { infoReadyAt.push_back(engine::Time::RealTime()); });
            events += qb::NetworkManager::OnConnected.Subscribe([this] { connectedAt.push_back(engine::Time::RealTime()); });
            events += qb::UserManager::OnUserAuthorized.Subscribe([this] { ++authorizedEvents; });
        };
        run.Start(port, preferences);
        network = run.Network();
        navigator = run.Navigator();
    }

    void StopClient()
    {
        events.Reset();
        answers.Stop();
        run.Stop();
        network = nullptr;
        navigator = nullptr;
    }

    // Runs the client until the condition holds (see ClientRun for how its clock moves).
    bool StepUntil(const std::function<bool()>& condition, double seconds = 600) { return run.RunUntil(condition, seconds); }

    // Sends a request on the client's connection and waits, the client's clock still, until
    // the server has handled it; then runs the client a few frames to hear the answer.
    void SendAndSettle(const qb::ServerRequest& request)
    {
        const auto before = server.CountReceived(request.Code());
        network->SendRequest(request);
        ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived(request.Code()) > before; }));
        server.Settle();
        run.RunFor(3 * clock.FrameSeconds());
    }

    bool SignedIn()
    {
        auto* user = qb::UserManager::Instance();
        return user && user->IsAuthorized && navigator->IsOpen(ViewKey::Lobby);
    }

    devserver::DevServer server { { .proofKey = std::string(qb::NetworkSettings::DevelopmentProofKey) } };
    // The device's sign-in services; a run keeps them, a new device replaces them.
    std::shared_ptr<platform::LocalSocialNetwork> social { std::make_shared<platform::LocalSocialNetwork>() };
    std::shared_ptr<platform::LocalIdentityService> identity { std::make_shared<platform::LocalIdentityService>() };
    std::shared_ptr<platform::LocalAppleSignIn> apple { std::make_shared<platform::LocalAppleSignIn>() };
    std::filesystem::path preferences;
    qb::test::ClientRun run;
    qb::test::ServerAnswers answers { run, server };
    const engine::ManualClock& clock { run.clock };
    engine::ConsoleCapture console;
    engine::SubscriptionSet events;
    qb::NetworkManager* network { nullptr };
    qb::ViewManager* navigator { nullptr };
    std::vector<double> infoReadyAt;
    std::vector<double> connectedAt;
    int authorizedEvents { 0 };
};

}

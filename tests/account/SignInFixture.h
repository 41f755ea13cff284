#pragma once

#include "account/AccountAnswers.h"
#include "account/LoginManager.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "engine/Application.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "net/ConnectionScreens.h"
#include "net/DisconnectedView.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "net/ReconnectView.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "support/NavigatorRig.h"
#include "ui/AlertView.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qb::test {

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
        platform::SocialNetwork::Install(social);
        platform::IdentityService::Install(identity);
        platform::AppleSignIn::Install(apple);
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        qb::ConnectionScreensSeam.Install(std::make_shared<qb::NavigatorConnectionScreens>());
        qb::AccountRepliesSeam.Install(std::make_shared<qb::AccountRepliesAnswer>());
        qb::AccountChangesSeam.Install(std::make_shared<qb::AccountChangesAnswer>());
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
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Table })
            AddScreen(key, pages);
        navigator->AddView(qb::BuildDisconnectedView(pages));
        navigator->AddView(qb::BuildAlertView(popups));
        navigator->AddView(qb::BuildReconnectView(popups));
        if (addScreens) {
            engine::BuildScope scope;
            addScreens(*navigator, popups);
        }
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
    // The device's sign-in services; a run keeps them, a new device replaces them.
    std::shared_ptr<platform::LocalSocialNetwork> social { std::make_shared<platform::LocalSocialNetwork>() };
    std::shared_ptr<platform::LocalIdentityService> identity { std::make_shared<platform::LocalIdentityService>() };
    std::shared_ptr<platform::LocalAppleSignIn> apple { std::make_shared<platform::LocalAppleSignIn>() };
    // Further screens a test registers under the popup canvas.
    std::function<void(qb::ViewManager&, engine::GameObject*)> addScreens;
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

}

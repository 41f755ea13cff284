/*
 * Surrounds each account test with a reset engine and its own local social network, identity and
 * Apple sign-in services. The test framework builds a new fixture object per test, so the clock
 * and the services start afresh, and SetUp makes them the current ones.
 */
#pragma once

#include "account/LoginManager.h"
#include "account/UserManager.h"
#include "engine/Application.h"
#include "engine/ManualClock.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {

// Fresh sign-in services and managers on the manual clock for every test.
class AccountFixture : public testing::Test {
protected:
    void SetUp() override
    {
        engine::Application::ResetForTests();
        platform::SocialNetwork::Install(social);
        platform::IdentityService::Install(identity);
        platform::AppleSignIn::Install(apple);
    }

    void TearDown() override
    {
        // The reset runs while the services are still installed, so whatever it shuts down can
        // still reach them. Installing null afterwards keeps them from serving the next test.
        engine::Application::ResetForTests();
        platform::SocialNetwork::Install(nullptr);
        platform::IdentityService::Install(nullptr);
        platform::AppleSignIn::Install(nullptr);
    }

    // Steps frames of the manual clock.
    void Run(double seconds) { clock.Advance(seconds); }

    engine::ManualClock clock { 0.1 };
    // The services are held here as well as by the platform, so a test can script the very object
    // that the managers use.
    std::shared_ptr<platform::LocalSocialNetwork> social { std::make_shared<platform::LocalSocialNetwork>() };
    std::shared_ptr<platform::LocalIdentityService> identity { std::make_shared<platform::LocalIdentityService>() };
    std::shared_ptr<platform::LocalAppleSignIn> apple { std::make_shared<platform::LocalAppleSignIn>() };
};

}

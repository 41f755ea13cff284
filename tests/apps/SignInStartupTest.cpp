#include "Client.h"
#include "CommandLine.h"
#include "account/UserManager.h"
#include "engine/Time.h"
#include "net/UserActionDispatcher.h"
#include "support/EngineFixture.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

namespace {

class SignInStartupTest : public qb::test::EngineTest {};

// The client starts on the login screen with the dispatcher of the sign-in replies in
// place and the account reset; with nothing listening it keeps trying to connect.
TEST_F(SignInStartupTest, TheClientOpensTheLoginScreenAndStartsTheGuestPath)
{
    setenv("QB_SERVER_PORT", "1", 1); // nothing listens there
    const char* arguments[] = { "quillbrook", "--frames", "150" };
    qb::CommandLine options(3, arguments);
    bool checked = false;
    engine::Application::SetRenderHook([&] {
        if (engine::Time::FrameCount() != 150)
            return;
        checked = true;
        ASSERT_NE(qb::ViewManager::Instance(), nullptr);
        EXPECT_TRUE(qb::ViewManager::Instance()->IsOpen(qb::ViewKey::Login));
        EXPECT_NE(qb::UserActionDispatcher::Instance(), nullptr);
        EXPECT_EQ(qb::UserManager::Instance()->Settings(), 0);
    });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Console().ContainsText("⚡ TryGuestAuth"));
    EXPECT_TRUE(Console().ContainsText("Connection attempt #1"));
    unsetenv("QB_SERVER_PORT");
}

}

#include "Client.h"
#include "CommandLine.h"
#include "engine/Time.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyView.h"
#include "support/EngineFixture.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

namespace {

class LobbyStartupTest : public qb::test::EngineTest {};

// The start-up puts the lobby dispatcher in place, brings the lobby model up to hear the
// authorize reply, installs the lobby's neighbours and registers the lobby page.
TEST_F(LobbyStartupTest, TheLobbyIsWiredAtStartUp)
{
    setenv("QB_SERVER_PORT", "1", 1);
    const char* arguments[] = { "quillbrook", "--frames", "3" };
    qb::CommandLine options(3, arguments);
    bool checked = false;
    engine::Application::SetRenderHook([&] {
        if (engine::Time::FrameCount() != 3)
            return;
        checked = true;
        EXPECT_NE(qb::LobbyActionDispatcher::Instance(), nullptr);
        EXPECT_TRUE(qb::LobbyNeighboursSeam.Installed());
        EXPECT_NE(qb::LobbyManager::Instance(), nullptr);
        ASSERT_NE(qb::ViewManager::Instance(), nullptr);
        EXPECT_NE(qb::ViewManager::Instance()->Find<qb::LobbyView>(qb::ViewKey::Lobby), nullptr);
    });
    EXPECT_EQ(qb::Client(options).Run(), 0);
    EXPECT_TRUE(checked);
    unsetenv("QB_SERVER_PORT");
}

}

/*
 * Checks that a real NetworkManager opens the right page through the navigator when its connection
 * to a development server is lost or shut down. The fixture installs the navigator-backed screens
 * in the seam, registers one bare page per key with the ViewManager, and then creates the manager.
 * The test drives connect, drop and shutdown in turn and reads the outcome from the navigator.
 */
#include "Pump.h"
#include "devserver/DevServer.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/ServerRequest.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "net/ConnectionScreens.h"
#include "support/EngineFixture.h"
#include "ui/ViewManager.h"

namespace qb::test {
namespace {

// An empty page is enough, because the test asks the navigator only whether a key is open.
class Screen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// With the client's answer the connection opens its screens through the navigator.
class ConnectionScreensTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        ASSERT_TRUE(server.Start());
        auto* root = engine::GameObject::Create("UI");
        views = root->AddComponent<ViewManager>();
        auto* pages = engine::GameObject::Create("Pages", root);
        pages->AddComponent<engine::Canvas>();
        for (ViewKey key : { ViewKey::Login, ViewKey::Reconnect, ViewKey::Disconnected }) {
            auto* screen = engine::GameObject::Create(ViewKeyName(key), pages)->AddComponent<Screen>();
            // The key is set before AddView, so the navigator receives a view that already has its
            // identity.
            screen->SetKey(key);
            views->AddView(screen);
        }
        network = engine::GameObject::Create("Systems")->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        Step();
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    ViewManager* views { nullptr };
    NetworkManager* network { nullptr };
};

TEST_F(ConnectionScreensTest, ALossOpensTheReconnectScreenAndAShutdownTheDisconnectedOne)
{
    network->Connect();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return network->IsConnected(); }));
    // The client can see itself connected before the server has counted the connection; dropping
    // too early could find nothing to drop.
    ASSERT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 1; }));
    server.DropConnections();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !network->IsConnected(); }));
    Step();
    EXPECT_TRUE(views->IsOpen(ViewKey::Reconnect));

    network->Shutdown(ShutdownReason::UserBanned);
    // The page is looked for after a request on the ended connection and one more frame.
    network->SendRequest(ServerRequest("g_3"), false);
    Step();
    EXPECT_TRUE(views->IsOpen(ViewKey::Disconnected));
}

}
}

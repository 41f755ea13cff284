#include "ConnectionStartup.h"
#include "engine/Resources.h"
#include "foundation/SystemsTemplate.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"

#include <cstdlib>

namespace {

class ConnectionStartupTest : public qb::test::EngineTest {
protected:
    qb::NetworkManager* MakeSystems()
    {
        qb::AddConnectionToSystems();
        qb::RegisterSystemsTemplate();
        auto* systems = engine::Resources::Instantiate("Systems");
        return systems ? systems->GetComponent<qb::NetworkManager>() : nullptr;
    }
};

TEST_F(ConnectionStartupTest, WithoutAConfiguredServerTheClientUsesTheLocalDevelopmentServer)
{
    auto* network = MakeSystems();
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(qb::NetworkManager::Instance(), network);
    EXPECT_EQ(network->GetHostEnvironment(), qb::HostEnvironment::Localhost);
    EXPECT_EQ(network->Port(), qb::NetworkManager::DefaultPort);
}

TEST_F(ConnectionStartupTest, AConfiguredServerIsUsedInstead)
{
    ::setenv("QB_SERVER_HOST", "10.0.0.9", 1);
    ::setenv("QB_SERVER_PORT", "14000", 1);
    auto* network = MakeSystems();
    ::unsetenv("QB_SERVER_HOST");
    ::unsetenv("QB_SERVER_PORT");
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->GetHostEnvironment(), qb::HostEnvironment::Staging);
    EXPECT_EQ(network->Port(), 14000);
    Step();
    EXPECT_EQ(network->Host(), "10.0.0.9");
}

}

/*
 * Checks how environment variables choose the server and the log level. The connection tests build
 * the "Systems" object from its template, as the connection settings are taken up on that path,
 * and then read the network component. Each variable is set just before the code that reads it and
 * removed straight after, before any assertion can leave the test, so no later test inherits it.
 */
#include "ConnectionStartup.h"
#include "engine/Debug.h"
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
        // The connection is added before the template is registered, and the template is
        // instantiated last.
        qb::AddConnectionToSystems();
        qb::RegisterSystemsTemplate();
        auto* systems = engine::Resources::Instantiate("Systems");
        // Null when the template gives no object; the callers assert on it before going on.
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
    // The host is compared after one frame, while the environment and the port are already right
    // without one.
    Step();
    EXPECT_EQ(network->Host(), "10.0.0.9");
}

// A port that is not a whole number from 1 to 65535 is refused with a logged error and
// the development server's port stays.
class PortSettingTest : public ConnectionStartupTest, public testing::WithParamInterface<const char*> {};

TEST_P(PortSettingTest, ANonPortIsRefusedAndTheDefaultKept)
{
    ::setenv("QB_SERVER_PORT", GetParam(), 1);
    auto* network = MakeSystems();
    ::unsetenv("QB_SERVER_PORT");
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->Port(), qb::NetworkManager::DefaultPort);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, std::string("QB_SERVER_PORT is not a port number: ") + GetParam()));
}

// Letters, a trailing letter, the two neighbours of the valid range, a negative number, and a
// number too large for 64 bits.
INSTANTIATE_TEST_SUITE_P(Ports, PortSettingTest, testing::Values("abc", "13425x", "0", "-5", "65536", "99999999999999999999"));

// QB_LOG_LEVEL takes the level names only; anything else is refused with a message
// naming them, which the client prints before it stops.
struct LogLevelCase {
    const char* setting;
    // True when SettingProblem must return a message, false when it must return nothing.
    bool refused;
};

// Needs no engine fixture, since the setting is checked by a direct call.
class LogLevelSettingTest : public testing::TestWithParam<LogLevelCase> {};

TEST_P(LogLevelSettingTest, OnlyLevelNamesAreTaken)
{
    ::setenv("QB_LOG_LEVEL", GetParam().setting, 1);
    auto problem = engine::Debug::SettingProblem();
    ::unsetenv("QB_LOG_LEVEL");
    EXPECT_EQ(problem.has_value(), GetParam().refused);
    if (problem) {
        EXPECT_NE(problem->find(std::string("'") + GetParam().setting + "' is no level"), std::string::npos);
        // The search is case-sensitive, so even for the setting "WARNING" this match must come
        // from the listed level names and not from the quoted setting.
        EXPECT_NE(problem->find("warning"), std::string::npos);
    }
}

// "WARNING" shows that case matters, and "2" that a number is not taken for a level.
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelSettingTest,
    testing::Values(LogLevelCase { "debug", false }, LogLevelCase { "warning", false }, LogLevelCase { "error", false },
        LogLevelCase { "off", false }, LogLevelCase { "", false }, LogLevelCase { "verbose", true }, LogLevelCase { "WARNING", true },
        LogLevelCase { "2", true }));

}

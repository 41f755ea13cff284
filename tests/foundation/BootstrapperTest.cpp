#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "foundation/Bootstrapper.h"
#include "foundation/Systems.h"
#include "foundation/SystemsTemplate.h"
#include "support/EngineFixture.h"

#include <algorithm>

namespace {

class BootstrapperTest : public qb::test::EngineTest {};

TEST_F(BootstrapperTest, MakesTheSurvivingSystemsObjectAndSetsTheFrameRate)
{
    qb::RegisterSystemsTemplate();
    qb::Bootstrapper::Execute();
    ASSERT_NE(qb::Systems::Instance(), nullptr);
    EXPECT_TRUE(qb::Systems::Instance()->Owner()->SurvivesSceneLoad());
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);

    engine::SceneManager::LoadScene("First", nullptr);
    qb::AfterSceneLoader::Execute();
    Step(1);
    EXPECT_NE(qb::Systems::Instance(), nullptr);
}

// The managers join the start-up lists one by one; whichever are there keep this order.
TEST(StartupOrderTest, ManagersInitialiseInTheirFixedOrder)
{
    const std::vector<std::string> before { "AdsManager", "StorageManager", "LocaleManager" };
    auto expected = before.begin();
    for (const auto& step : qb::Bootstrapper::ManagerSteps()) {
        expected = std::find(expected, before.end(), step.name);
        ASSERT_NE(expected, before.end()) << step.name << " is out of order or does not belong before the first scene";
    }
    for (const auto& step : qb::AfterSceneLoader::ManagerSteps())
        EXPECT_EQ(step.name, "NotificationManager");
}

TEST_F(BootstrapperTest, MissingSystemsTemplateIsLoggedAndStartUpGoesOn)
{
    qb::Bootstrapper::Execute();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "no template at 'Systems'"));
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

}

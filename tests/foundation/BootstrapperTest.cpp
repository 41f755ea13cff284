#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "foundation/Bootstrapper.h"
#include "foundation/Systems.h"
#include "foundation/SystemsTemplate.h"
#include "support/EngineFixture.h"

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

TEST_F(BootstrapperTest, MissingSystemsTemplateIsLoggedAndStartUpGoesOn)
{
    qb::Bootstrapper::Execute();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "no template at 'Systems'"));
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

}

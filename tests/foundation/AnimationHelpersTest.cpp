#include "foundation/AnimationHelpers.h"

#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace qb {
namespace {

class AnimationHelpersTest : public test::EngineTest {
protected:
    engine::CanvasGroup* HiddenGroup()
    {
        auto* object = engine::GameObject::Create("Panel");
        auto* group = object->AddComponent<engine::CanvasGroup>();
        object->SetActive(false);
        return group;
    }
};

TEST_F(AnimationHelpersTest, AppearShowsAtZeroAndReachesTheTarget)
{
    auto* group = HiddenGroup();
    AnimationHelpers::Appear(group, 0.8f, 0.5f);
    EXPECT_TRUE(group->Owner()->ActiveSelf());
    EXPECT_EQ(group->Alpha(), 0.0f);
    Step(15);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 0.8f);
    Step(20);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
}

TEST_F(AnimationHelpersTest, ASecondAppearStopsTheFirstAndCompletesItsAwaiter)
{
    auto* group = HiddenGroup();
    bool firstDone = false;
    auto waitFirst = [&]() -> engine::Task<> {
        co_await AnimationHelpers::Appear(group, 1.0f, 1.0f);
        firstDone = true;
    };
    engine::FireAndForget(waitFirst());
    Step(10);
    EXPECT_FALSE(firstDone);
    AnimationHelpers::Appear(group, 0.5f, 0.25f);
    Step();
    EXPECT_TRUE(firstDone);
    Step(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
}

TEST_F(AnimationHelpersTest, DisappearWaitsItsDelayAndKeepsTheObjectActive)
{
    auto* group = engine::GameObject::Create("Panel")->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(1);
    AnimationHelpers::Disappear(group, 0, 0.5f, 1.0f);
    Step(55);
    EXPECT_EQ(group->Alpha(), 1.0f);
    Step(40);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(group->Owner()->ActiveSelf());
}

TEST_F(AnimationHelpersTest, ScaleJumpsToTheStartThenEases)
{
    auto* rect = engine::RectTransform::Of(engine::GameObject::Create("Badge"));
    ASSERT_NE(rect, nullptr);
    AnimationHelpers::Scale(rect, { 0, 0, 0 }, { 1, 1, 1 }, 0.5f);
    EXPECT_EQ(rect->LocalScale(), (engine::Vector3 { 0, 0, 0 }));
    Step(35);
    EXPECT_EQ(rect->LocalScale(), (engine::Vector3 { 1, 1, 1 }));
    AnimationHelpers::ScaleTo(rect, { 0, 0, 0 }, 0.5f, engine::Ease::InBack);
    Step(35);
    EXPECT_EQ(rect->LocalScale(), (engine::Vector3 { 0, 0, 0 }));
}

TEST_F(AnimationHelpersTest, ATargetDestroyedMidMotionIsLeftAlone)
{
    auto* group = HiddenGroup();
    AnimationHelpers::Appear(group, 1.0f, 1.0f);
    engine::Destroy(group->Owner());
    Step(70);
    EXPECT_EQ(Console().Count(engine::LogLevel::Exception), 0u);
}

}
}

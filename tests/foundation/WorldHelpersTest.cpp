/*
 * Checks conversions between world, screen and canvas positions, and the fades of a sprite, inside
 * the engine fixture. The position tests share one scale, set by the screen height and the
 * camera's size, from which their pixel figures follow. The fades are driven frame by frame with
 * Step.
 */
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb {
namespace {

class WorldHelpersTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
    }

    static engine::Camera* MakeCamera(engine::Vector3 position)
    {
        auto* transform = engine::Transform::CreateObject("Main Camera");
        transform->SetPosition(position);
        transform->Owner()->SetTag("MainCamera");
        auto* camera = transform->Owner()->AddComponent<engine::Camera>();
        // An orthographic size of 5 shows 10 world units over the height of 1080 pixels, so one
        // unit is 108 pixels throughout these tests.
        camera->SetOrthographicSize(5);
        return camera;
    }
};

TEST_F(WorldHelpersTest, PositionsConvertThroughTheCachedMainCameraAndItsReplacement)
{
    auto* first = MakeCamera({ 0, 0, -10 });
    auto* card = engine::Transform::CreateObject("Card");
    card->SetPosition({ 1, -1, 0 });
    EXPECT_EQ(Helpers::Camera(), first);
    // The card is one unit right of and one below the camera's axis, hence 108 pixels from the
    // centre (960, 540) both ways.
    EXPECT_EQ(Helpers::GetScreenPosFromWorld(card), (engine::Vector2 { 960 + 108, 540 - 108 }));
    EXPECT_EQ(Helpers::GetScreenPosition(card), Helpers::GetScreenPosFromWorld(card));
    // 216 pixels up are 2 units. The third value is the distance from the camera, so 10 in front
    // of z -10 gives z 0.
    engine::Vector3 world = Helpers::ScreenToWorldPoint({ 960, 540 + 216, 10 });
    EXPECT_FLOAT_EQ(world.y, 2);
    EXPECT_FLOAT_EQ(world.z, 0);

    auto* rect = engine::RectTransform::CreateObject("Avatar");
    rect->Place({ 0, 0 }, { 960 - 108, 540 }, { 10, 10 });
    EXPECT_EQ(Helpers::GetWorldPositionOfCanvasElement(rect), (engine::Vector2 { -1, 0 }));

    // Helpers::Camera() must notice that its cached camera is gone. The new one stands at x 2, so
    // the card at x 1 now lies one unit left of the centre: 960 - 108.
    engine::Destroy(first->Owner());
    auto* second = MakeCamera({ 2, 0, -10 });
    EXPECT_EQ(Helpers::Camera(), second);
    EXPECT_EQ(Helpers::GetScreenPosFromWorld(card), (engine::Vector2 { 960 - 108, 540 - 108 }));
}

// Asking for the camera just gives null, but a conversion can't go on without one and throws.
TEST_F(WorldHelpersTest, WithoutACameraTheConversionsFail)
{
    auto* card = engine::Transform::CreateObject("Card");
    EXPECT_EQ(Helpers::Camera(), nullptr);
    EXPECT_THROW(Helpers::GetScreenPosFromWorld(card), std::runtime_error);
    EXPECT_THROW(Helpers::ScreenToWorldPoint({}), std::runtime_error);
}

TEST_F(WorldHelpersTest, ASpriteAppearsFromHiddenToItsOwnColourAndDisappearsToAnAlpha)
{
    auto* sprite = engine::Transform::CreateObject("Glow")->Owner()->AddComponent<engine::SpriteRenderer>();
    // Set before Appear, which takes the sprite's current colour as its goal and then starts from
    // the hidden colour.
    sprite->SetColor({ 1, 0.5f, 0, 0.8f });
    sprite->Owner()->SetActive(false);
    AnimationHelpers::Appear(sprite, 1, 0.5f);
    EXPECT_TRUE(sprite->Owner()->ActiveSelf());
    EXPECT_EQ(sprite->GetColor(), AnimationHelpers::HiddenColor);
    Step(5);
    EXPECT_GT(sprite->GetColor().a, 0.4f);   // out-expo: most of the way early
    Step(40);
    EXPECT_EQ(sprite->GetColor(), (engine::Color { 1, 0.5f, 0, 0.8f }));

    AnimationHelpers::Disappear(sprite, 0, 0.5f, 0.25f);
    Step(10);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.8f);   // still in the delay
    Step(40);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0);
    // Fading out leaves the object active, so a caller who wants it gone has to deactivate it.
    EXPECT_TRUE(sprite->Owner()->ActiveSelf());
}

}
}

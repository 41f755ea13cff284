/*
 * Checks that material values set on a world sprite or a canvas image arrive in the draw commands
 * built for a frame. Values are set directly or by tweens, frames are stepped, and the command is
 * then found by its object's name.
 */
#include "engine/Tween.h"
#include "engine/WorldFixture.h"
#include "engine/WorldScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Returns the first match, or null if there is none. The pointer leads into the list, so the list
// must outlive its use.
const UiDrawCommand* CommandOf(const UiDrawList& list, const std::string& name)
{
    for (const auto& command : list.commands)
        if (command.objectName == name)
            return &command;
    return nullptr;
}

TEST_F(WorldTest, ATweenedGlowAndShineReachTheDrawnCommand)
{
    auto* card = MakeCard("Card", { 0, 0, 0 }, 0);
    Handle<SpriteRenderer> handle(card);
    Tweens::To([handle] { return handle->GetMaterial().GetFloat("_Glow"); },
        [handle](float value) { handle->GetMaterial().SetFloat("_Glow", value); }, 0.8f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([handle] { return handle->GetMaterial().GetFloat("_ShineLocation"); },
        [handle](float value) { handle->GetMaterial().SetFloat("_ShineLocation", value); }, 1.0f, 1.0f).SetEase(Ease::Linear);

    auto before = WorldScene::BuildFrame();
    EXPECT_EQ(CommandOf(before, "Card")->glow, 0);
    EXPECT_LT(CommandOf(before, "Card")->shineLocation, 0);   // never set: no band
    // 30 frames at 60 per second are half of the one-second tweens: glow 0.8 * 0.5 = 0.4, shine
    // 0.5.
    Step(30);
    auto halfway = WorldScene::BuildFrame();
    EXPECT_NEAR(CommandOf(halfway, "Card")->glow, 0.4f, 0.05f);
    EXPECT_NEAR(CommandOf(halfway, "Card")->shineLocation, 0.5f, 0.05f);
    EXPECT_NE(before, halfway);   // a frame that changes draws again
    // 70 frames in total, past the end at 60, so the glow rests at its target.
    Step(40);
    EXPECT_NEAR(CommandOf(WorldScene::BuildFrame(), "Card")->glow, 0.8f, 1e-4f);
}

TEST_F(WorldTest, ACanvasImageCarriesItsMaterialAndTurnsWithItsRectangle)
{
    auto* canvas = RectTransform::CreateObject("Canvas");
    canvas->Owner()->AddComponent<Canvas>();
    auto* rect = RectTransform::CreateObject("Badge", canvas);
    rect->Place({ 0.5f, 0.5f }, { 0, 0 }, { 100, 50 });
    rect->SetLocalEulerAngles({ 0, 0, 90 });
    auto* image = rect->Owner()->AddComponent<Image>();
    image->GetMaterial().SetFloat("_ShineGlow", 0.3f);

    auto frame = WorldScene::BuildFrame();
    const auto* command = CommandOf(frame, "Badge");
    ASSERT_NE(command, nullptr);
    EXPECT_FLOAT_EQ(command->glow, 0.3f);
    ASSERT_TRUE(command->quad);
    // Turned a quarter: the lower-left corner now lies at the lower right of the centre.
    EXPECT_NEAR(command->corners[0].x, 960 + 25, 0.01f);
    // The unturned corner lies at (-50, -25) from the centre. A quarter turn makes that (25, -50),
    // hence (985, 490).
    EXPECT_NEAR(command->corners[0].y, 540 - 50, 0.01f);
    // The rectangle is the box around the turned quad, so 100 by 50 becomes 50 by 100.
    EXPECT_NEAR(command->rect.width, 50, 0.01f);
    EXPECT_NEAR(command->rect.height, 100, 0.01f);
}

}
}

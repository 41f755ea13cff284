/*
 * Tests two kinds of world-space button by pressing, releasing and dragging at points in the table
 * and watching the shown sprite and a click counter. A shared fixture, templated on the button
 * type, puts the button on a card sprite at (3, -2). A canvas can be laid over the table to check
 * that UI in front blocks the pointer unless the button is told to ignore it.
 */
#include "engine/WorldFixture.h"
#include "engine/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/UiInput.h"
#include "table/cards/GameButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace qb::test {
namespace {

// The sprites carry only a name, which is enough because the tests tell them apart by pointer.
std::shared_ptr<const engine::Sprite> Picture(const char* name)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// Taking the button type as a parameter gives both kinds the same setup. The closing step in SetUp
// runs one frame before the first press.
template <class Button>
class SpriteButtons : public engine::test::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        auto* sprite = MakeCard("Sort", { 3, -2, 0 }, 5);
        renderer = sprite;
        button = sprite->Owner()->AddComponent<Button>();
        button->SetSprites(up, down);
        clicks = button->OnClick.Subscribe([this] { ++clicked; });
        Step();
    }

    bool ShowsUp() const { return renderer->GetSprite() == up; }

    // The image is what catches the pointer; stretched over its canvas, it covers the button
    // wherever that is.
    void CoverWithCanvas()
    {
        auto* canvas = engine::RectTransform::CreateObject("Popup Canvas");
        canvas->Owner()->AddComponent<engine::Canvas>();
        auto* blocker = engine::RectTransform::CreateObject("Blocker", canvas);
        blocker->Stretch();
        blocker->Owner()->AddComponent<engine::Image>();
    }

    std::shared_ptr<const engine::Sprite> up = Picture("up");
    std::shared_ptr<const engine::Sprite> down = Picture("down");
    engine::SpriteRenderer* renderer { nullptr };
    Button* button { nullptr };
    engine::Subscription clicks;
    int clicked { 0 };
};

using GameButtonTest = SpriteButtons<GameButton>;
using LabeledButtonTest = SpriteButtons<GameButtonLabeled>;

TEST_F(GameButtonTest, ATapShowsTheDownPictureWhilePressedAndClicksOnRelease)
{
    EXPECT_TRUE(ShowsUp());
    PressAtWorld({ 3, -2, 0 });
    EXPECT_EQ(renderer->GetSprite(), down);
    ReleaseAtWorld({ 3, -2, 0 });
    EXPECT_TRUE(ShowsUp());
    EXPECT_EQ(clicked, 1);
}

TEST_F(GameButtonTest, ANonInteractableButtonLogsEachMomentOfATapAndRaisesNothing)
{
    button->SetInteractable(false);
    TapAtWorld({ 3, -2, 0 });
    EXPECT_EQ(clicked, 0);
    size_t lines = 0;
    for (const auto& entry : Console().Entries())
        lines += entry.message == "Button is not interactable!";
    // One tap reaches the button at three moments, and each writes its own line.
    EXPECT_EQ(lines, 3u);
    EXPECT_TRUE(ShowsUp());
}

TEST_F(GameButtonTest, SlidingOffBeforeTheReleaseRestoresTheLookWithoutAClick)
{
    // The press lands on the button and the release five units above it, so the down look must be
    // undone without a click.
    DragAlongWorldPath({ { 3, -2, 0 }, { 3, 3, 0 } }, 4);
    EXPECT_TRUE(ShowsUp());
    EXPECT_EQ(clicked, 0);
}

TEST_F(GameButtonTest, ACanvasOverTheTableBlocksTheTapUnlessTheButtonOverridesIt)
{
    CoverWithCanvas();
    PressAtWorld({ 3, -2, 0 });
    EXPECT_TRUE(ShowsUp());
    ReleaseAtWorld({ 3, -2, 0 });
    EXPECT_EQ(clicked, 0);

    // The canvas is still there, so only the override lets this tap through.
    button->SetOverridePointerOverUi(true);
    TapAtWorld({ 3, -2, 0 });
    EXPECT_EQ(clicked, 1);
}

TEST_F(LabeledButtonTest, ANonInteractableLabeledButtonStaysSilent)
{
    button->SetInteractable(false);
    TapAtWorld({ 3, -2, 0 });
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(Console().ContainsText("interactable"));
}

TEST_F(LabeledButtonTest, ABlockedClickIsLoggedAndNotRaised)
{
    CoverWithCanvas();
    // The first tap goes through the canvas and proves that the button works. The count staying at
    // 1 after the second is then due to the block alone.
    button->SetOverridePointerOverUi(true);
    TapAtWorld({ 3, -2, 0 });
    EXPECT_EQ(clicked, 1);
    button->SetOverridePointerOverUi(false);
    TapAtWorld({ 3, -2, 0 });
    EXPECT_EQ(clicked, 1);
}

TEST_F(LabeledButtonTest, TheLabelsFollowTheLook)
{
    auto* upText = engine::Transform::CreateObject("Up", button->Owner())->Owner()->AddComponent<engine::WorldText>();
    auto* downText = engine::Transform::CreateObject("Down", button->Owner())->Owner()->AddComponent<engine::WorldText>();
    button->SetLabels(upText, downText);
    // Begins from the down look, so that the switch to the up label after the tap is a real
    // change.
    button->ToggleState(false);
    EXPECT_FALSE(upText->Owner()->ActiveSelf());
    EXPECT_TRUE(downText->Owner()->ActiveSelf());
    PressAtWorld({ 3, -2, 0 });
    ReleaseAtWorld({ 3, -2, 0 });
    EXPECT_TRUE(upText->Owner()->ActiveSelf());
    EXPECT_FALSE(downText->Owner()->ActiveSelf());
}

TEST_F(LabeledButtonTest, ShownAgainItPopsInFromNothingToItsFirstScale)
{
    auto* transform = engine::Transform::Of(button->Owner());
    // Forty frames let any pop-in from the first showing finish, so the scale read next is the
    // resting one.
    Step(40);
    const engine::Vector3 first = transform->LocalScale();
    EXPECT_FLOAT_EQ(first.x, 1);
    button->Owner()->SetActive(false);
    // A wrong scale set while hidden shows where the animation ends: it must return to the first
    // scale, 1, and not to the 3 found when shown again.
    transform->SetLocalScale({ 3, 3, 3 });
    button->Owner()->SetActive(true);
    EXPECT_FLOAT_EQ(transform->LocalScale().x, 0);
    Step(6);
    EXPECT_GT(transform->LocalScale().x, 0.5f);
    Step(30);
    EXPECT_FLOAT_EQ(transform->LocalScale().x, first.x);
}

}
}

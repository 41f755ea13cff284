/*
 * Builds small canvas trees on an 800 x 600 screen and checks the flat list of commands that
 * UiTree makes of them: their order, rectangles, colours, clips and cutouts. Commands run from
 * back to front, a parent's before those of its children. After a change to the tree the tests
 * call BuildDrawList again, since a list already built keeps its old commands. Rectangles and font
 * sizes in the list are in screen units, with the canvas scale applied.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class DrawListTest : public UiTest {};

// Keeps only the object names, in command order, so one comparison checks both the drawing order
// and what was left out.
std::vector<std::string> Names(const UiDrawList& list)
{
    std::vector<std::string> names;
    for (const auto& command : list.commands)
        names.push_back(command.objectName);
    return names;
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrderThenHierarchy)
{
    // The canvas with the higher order is made first, so creation order alone would put Panel
    // before Page.
    auto* popups = MakeCanvas("Popups", 1);
    auto* pages = MakeCanvas("Pages", 0);
    auto* panel = MakeImage("Panel", popups->Owner(), { 0, 0 }, { 100, 100 });
    MakeImage("Inner", panel->Owner(), { 0, 0 }, { 10, 10 });
    MakeImage("Sibling", popups->Owner(), { 0, 0 }, { 100, 100 });
    MakeImage("Page", pages->Owner(), { 0, 0 }, { 100, 100 });
    auto* hidden = MakeImage("Hidden", pages->Owner(), { 0, 0 }, { 100, 100 });
    // An inactive object gives no command, while a disabled image, as Panel below, loses only its
    // own.
    hidden->Owner()->SetActive(false);

    auto list = UiTree::BuildDrawList();
    EXPECT_EQ(list.width, 800);
    EXPECT_EQ(list.height, 600);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "Page", "Panel", "Inner", "Sibling" }));

    panel->SetEnabled(false);   // its children still draw
    EXPECT_EQ(Names(UiTree::BuildDrawList()), (std::vector<std::string> { "Page", "Inner", "Sibling" }));
}

TEST_F(DrawListTest, CanvasesOfOneOrderDrawInTreeOrderWhateverOrderTheyWereMadeIn)
{
    auto* first = RectTransform::CreateObject("First");
    auto* second = RectTransform::CreateObject("Second");
    // The components are added in the reverse of the order the objects were made in; the expected
    // list follows the objects.
    second->Owner()->AddComponent<Canvas>();
    first->Owner()->AddComponent<Canvas>();
    MakeImage("On the first", first->Owner(), { 0, 0 }, { 10, 10 });
    MakeImage("On the second", second->Owner(), { 0, 0 }, { 10, 10 });
    auto* nested = RectTransform::CreateObject("Nested", first->Owner());
    // The nested canvas sorts for itself but is given no order of its own, so it stays in its tree
    // place: after its parent's image and before the second root.
    nested->Owner()->AddComponent<Canvas>()->SetOverrideSorting(true);
    MakeImage("Nested image", nested->Owner(), { 0, 0 }, { 10, 10 });
    EXPECT_EQ(Names(UiTree::BuildDrawList()), (std::vector<std::string> { "On the first", "Nested image", "On the second" }));

    second->Owner()->SetActive(false);
    EXPECT_EQ(Names(UiTree::BuildDrawList()), (std::vector<std::string> { "On the first", "Nested image" }));
}

TEST_F(DrawListTest, GroupsFadeMasksClipAndCanvasScaleSizesText)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->Owner()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({ 1600, 1200 });   // half scale on 800 x 600

    auto* panel = MakeImage("Panel", canvas->Owner(), { 200, 200 }, { 400, 400 });
    panel->SetColor({ 1, 0, 0, 0.8f });
    panel->Owner()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->Owner()->AddComponent<RectMask2D>();
    auto* label = RectTransform::CreateObject("Label", panel->Owner());
    label->Place({ 0, 0 }, { 300, 300 }, { 400, 100 }, { 0, 0 });
    auto* text = label->Owner()->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(40);

    auto list = UiTree::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    const auto& background = list.commands[0];
    // The panel's 200, 200, 400, 400 in canvas units is halved by the scaler.
    EXPECT_EQ(background.rect, (Rect { 100, 100, 200, 200 }));
    // The group's alpha multiplies the image's own: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(background.color.a, 0.4f);
    const auto& words = list.commands[1];
    EXPECT_EQ(words.kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(words.text, "Hello");
    EXPECT_FLOAT_EQ(words.fontSize, 20);
    // The label starts at 200 + 300 = 500 canvas units, which is 250 on screen. Its rectangle
    // keeps its full width of 200, past the panel's right edge at 300; only the clip limits it.
    EXPECT_EQ(words.rect, (Rect { 250, 250, 200, 50 }));
    EXPECT_EQ(words.clip, (Rect { 100, 100, 200, 200 }));
}

}
}

namespace engine::test {
namespace {

TEST_F(DrawListTest, AnOverlayCarriesItsCutoutWhileTheShapeIsActive)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* overlay = MakeImage("Overlay", canvas->Owner(), { 0, 0 }, { 800, 600 });
    auto* circle = RectTransform::CreateObject("Circle", canvas->Owner());
    // With only a size set the circle sits in the middle of the canvas: (800 - 200) / 2 = 300 and
    // (600 - 200) / 2 = 200.
    circle->SetSizeDelta({ 200, 200 });
    overlay->SetCutoutShape(circle);
    EXPECT_EQ(UiTree::BuildDrawList().commands[0].hole, (Rect { 300, 200, 200, 200 }));
    circle->Owner()->SetActive(false);
    EXPECT_EQ(UiTree::BuildDrawList().commands[0].hole, Rect {});
}

}
}

namespace engine::test {
namespace {

TEST_F(DrawListTest, AMaskClipsItsChildrenAndMayHideItsOwnGraphic)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* frame = MakeImage("Frame", canvas->Owner(), { 100, 100 }, { 50, 50 });
    auto* mask = frame->Owner()->AddComponent<Mask>();
    // The picture reaches from 90 to 160 on both axes, past the frame's 100 to 150 on every side.
    MakeImage("Picture", frame->Owner(), { -10, -10 }, { 70, 70 });
    auto list = UiTree::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[1].clip, (Rect { 100, 100, 50, 50 }));

    // Hiding the mask's graphic drops the frame's command, so the picture moves up to index 0.
    mask->SetShowMaskGraphic(false);
    list = UiTree::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].objectName, "Picture");
}

}
}

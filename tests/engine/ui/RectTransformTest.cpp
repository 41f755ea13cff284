/*
 * Checks where UI rectangles land in world space, in pixels from the lower-left corner of the
 * screen with y pointing up. The tests build small canvas trees by hand, set anchors, pivots,
 * scales and rotations, and compare the result with numbers worked out from the parent's
 * rectangle. A parameterized suite then sets its own screen sizes and checks the factor
 * CanvasScaler gives the canvas. No frame is stepped between a change and its check, so a read
 * must already reflect the setters before it.
 */
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FrameGeometry.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class RectTransformTest : public UiTest {};

// The tolerance absorbs float error from chained anchors, scales and rotations.
void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreen)
{
    auto* canvas = MakeCanvas("Canvas");
    ExpectRect(canvas->GetComponent<RectTransform>()->WorldRect(), { 0, 0, 800, 600 });
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = RectTransform::CreateObject("Panel", canvas->Owner());
    panel->SetAnchors({ 0.25f, 0 }, { 0.75f, 1 });   // 400 wide, full height
    panel->SetSizeDelta({ -20, -100 });              // 380 x 500
    panel->SetPivot({ 0, 1 });
    panel->SetAnchoredPosition({ 5, -10 });
    // Pivot at the upper-left: reference point (200, 600) on the anchors, then the offset.
    ExpectRect(panel->WorldRect(), { 205, 90, 380, 500 });

    auto* child = RectTransform::CreateObject("Child", panel->Owner());
    // Stretch insets each side by 10: 205 + 10 = 215, 90 + 10 = 100, 380 - 20 = 360 and 500 - 20 =
    // 480.
    child->Stretch(10);
    ExpectRect(child->WorldRect(), { 215, 100, 360, 480 });

    auto* corner = RectTransform::CreateObject("Corner", panel->Owner());
    // Anchor and pivot are both the lower-right corner, so the pivot lands at (585 - 5, 90 + 5)
    // and the rectangle extends 40 to its left.
    corner->Place({ 1, 0 }, { -5, 5 }, { 40, 20 }, { 1, 0 });
    ExpectRect(corner->WorldRect(), { 205 + 380 - 5 - 40, 90 + 5, 40, 20 });
}

// A frame's scope answers what the objects answer without it, and forgets it all when it
// closes, so a move after it shows.
TEST_F(RectTransformTest, AFrameGeometryScopeAnswersAsWithoutItAndForgetsWhenItCloses)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = RectTransform::CreateObject("Panel", canvas->Owner());
    panel->SetSizeDelta({ 300, 200 });
    panel->SetLocalEulerAngles({ 0, 0, 30 });
    auto* child = RectTransform::CreateObject("Child", panel->Owner());
    child->Place({ 1, 1 }, { -10, -10 }, { 50, 40 }, { 1, 1 });
    // Read with no scope open, as the baseline for the reads inside the scopes.
    const Rect outside = child->WorldRect();
    const auto corners = child->WorldCorners();
    {
        FrameGeometry outer;
        {
            FrameGeometry inner;
            ExpectRect(child->WorldRect(), outside);
        }
        // Closing the inner scope must leave the outer one in force.
        EXPECT_TRUE(FrameGeometry::Active());
        EXPECT_EQ(child->WorldCorners(), corners);
    }
    EXPECT_FALSE(FrameGeometry::Active());
    panel->SetAnchoredPosition({ 100, 0 });
    panel->SetLocalEulerAngles({ 0, 0, 0 });
    // A new scope must start from the moved panel: right edge 400 + 100 + 150 = 650, top 300 + 100
    // = 400, so the child's lower-left corner is (590, 350).
    FrameGeometry scope;
    ExpectRect(child->WorldRect(), { 400 + 100 + 150 - 10 - 50, 300 + 100 - 10 - 40, 50, 40 });
}

TEST_F(RectTransformTest, ScaleAndRotationApplyAboutThePivot)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* box = RectTransform::CreateObject("Box", canvas->Owner());
    box->SetSizeDelta({ 200, 100 });
    box->SetLocalScale({ 0.5f, 0.5f, 1 });
    ExpectRect(box->WorldRect(), { 350, 275, 100, 50 });

    box->SetLocalScale({ 1, 1, 1 });
    box->SetLocalEulerAngles({ 0, 0, 90 });
    // Turned upright: 100 wide, 200 tall about the screen centre.
    ExpectRect(box->WorldRect(), { 350, 200, 100, 200 });
    // Both points tell the turned box from the unturned one: (400, 390) lies above the unturned
    // top of 350, and (480, 300) lies within the unturned 300 to 500 but past the turned right
    // edge of 450.
    EXPECT_TRUE(box->ContainsScreenPoint({ 400, 390 }));
    EXPECT_FALSE(box->ContainsScreenPoint({ 480, 300 }));
}

TEST_F(RectTransformTest, WorldPositionRoundTripsThroughScaledParents)
{
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->Owner()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // 800 / 1600 and 600 / 1200 are both 0.5, so the factor is 0.5 whichever side is matched.
    scaler->SetReferenceResolution({ 1600, 1200 });
    auto* panel = RectTransform::CreateObject("Panel", canvas->Owner());
    panel->SetLocalScale({ 2, 2, 1 });
    auto* item = RectTransform::CreateObject("Item", panel->Owner());
    item->SetPosition({ 100, 50, 0 });
    EXPECT_NEAR(item->Position().x, 100, 1e-3);
    EXPECT_NEAR(item->Position().y, 50, 1e-3);
    // Half-size canvas units, doubled by the panel: one unit of the item is one pixel.
    EXPECT_NEAR(item->WorldRect().width, 100, 1e-3);

    item->SetLocalPosition({ 10, 0, 0 });
    // Ten local units are 10 * 0.5 * 2 = 10 pixels from the panel's centre at 400.
    EXPECT_NEAR(item->Position().x, 410, 1e-3);
    EXPECT_EQ(item->AnchoredPosition(), (Vector2 { 10, 0 }));
}

struct ScalerCase {
    int width;
    int height;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScalerTest : public UiTest, public testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, ScaleFactorFollowsTheMatchMode)
{
    const auto& param = GetParam();
    Screen::SetSize(param.width, param.height);
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->Owner()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({ 1920, 1080 });
    scaler->SetMatchMode(param.mode);
    scaler->SetMatchWidthOrHeight(param.match);
    EXPECT_NEAR(canvas->ScaleFactor(), param.expected, 1e-4);
    auto size = canvas->GetComponent<RectTransform>()->Size();
    // The canvas size is in scaled units: 2400 pixels at 1.25 are 1920 units.
    EXPECT_NEAR(size.x * param.expected, float(param.width), 1e-2);
}

using Mode = CanvasScaler::ScreenMatchMode;
INSTANTIATE_TEST_SUITE_P(Modes, CanvasScalerTest,
    testing::Values(ScalerCase { 2400, 1080, Mode::MatchWidthOrHeight, 1, 1 },
        ScalerCase { 2400, 1080, Mode::MatchWidthOrHeight, 0, 1.25f },
        ScalerCase { 1280, 800, Mode::Expand, 0, 1280.0f / 1920 },
        ScalerCase { 1280, 800, Mode::Shrink, 0, 800.0f / 1080 },
        ScalerCase { 3840, 1080, Mode::MatchWidthOrHeight, 0.5f, 1.41421356f }));

}
}

/*
 * Tests a carousel that settles on an item and zooms it, and a background that drifts by moving
 * its texture coordinates. The carousel keeps two values that the tests compare: the target
 * position and the scrollbar, which glides towards the item chosen by that target. Drags, keys,
 * the wheel and automatic advance all set the target, and stepped frames then move the bar. The
 * background test checks speed, tile size and wrapping after a few seconds of frames.
 */
#include "WidgetFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Scrollbar.h"
#include "ui/ScrollingBackground.h"
#include "ui/WidgetKit.h"
#include "ui/ZoomScroller.h"

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr float ViewWidth = 600;
// With the spacing of 24 one step is 324 and the three items hide 648, so dragging by a share of
// 0.5 moves on by one item.
constexpr float ItemWidth = 300;
// Item stride (width plus the kit's spacing) times the two steps between three items.
constexpr float HiddenWidth = 2 * (ItemWidth + 24);

// The scrollbar after `frames` of glide from `start` towards `goal`, 0.5 % a frame.
float Glided(float start, float goal, int frames) { return goal + (start - goal) * std::pow(0.995f, float(frames)); }

class ZoomScrollerTest : public qb::test::WidgetTest {
protected:
    // Items become children in the order they are added, and ScaleOf relies on that order for its
    // index.
    qb::ZoomScroller* Carousel(int items)
    {
        return Build([items](GameObject* board) {
            auto* made = qb::WidgetKit::Carousel("Carousel", board, Centre, { 0, 0 }, { ViewWidth, 400 }, ItemWidth);
            for (int i = 0; i < items; ++i)
                qb::WidgetKit::CarouselItem(made, "Item " + std::to_string(i), qb::WidgetKit::Palette::Tile);
            return made;
        });
    }

    engine::Scrollbar* Bar(qb::ZoomScroller* carousel) { return carousel->scrollBar->GetComponent<engine::Scrollbar>(); }

    float ScaleOf(qb::ZoomScroller* carousel, size_t item)
    {
        return carousel->Owner()->Child(item)->GetComponent<engine::RectTransform>()->LocalScale().x;
    }

    // Drags the view by a share of what it hides (positive: towards the last item).
    void DragBy(float share, int frames = 10)
    {
        // The finger moves left for a positive share, which pulls the later items into view: 0.3
        // is about 194 to the left.
        Vector2 from = qb::test::ScreenCenterOf(qb::test::FindObject("Carousel"));
        qb::test::Drag(from, from - Vector2 { share * HiddenWidth, 0 }, frames);
    }
};

TEST_F(ZoomScrollerTest, ReleasedBetweenItemsGlidesToTheMiddleOneAndZoomsIt)
{
    auto* carousel = Carousel(3);
    DragBy(0.3f);
    auto* bar = Bar(carousel);
    // The rest of the test calculates from this position, so it stops here if the drag ended
    // elsewhere.
    ASSERT_NEAR(bar->Value(), 0.3f, 0.002f);
    EXPECT_NEAR(carousel->scrollPos, 0.3f, 0.002f);
    // Three items are spread evenly from 0 to 1, a step of 0.5. The release at 0.3 is nearest to
    // the middle one, 0.2 away against 0.3 for the first.
    EXPECT_EQ(carousel->pos, (std::vector<float> { 0, 0.5f, 1 }));

    Step(60);
    // After 60 frames 0.995^60, about 0.74, of the distance is left: 0.5 - 0.2 * 0.74 gives about
    // 0.352.
    EXPECT_NEAR(bar->Value(), Glided(0.3f, 0.5f, 60), 0.003f);
    EXPECT_NEAR(carousel->scrollPos, 0.3f, 0.002f) << "the target stays where the finger left it";
    Step(1200);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.002f);
    EXPECT_NEAR(ScaleOf(carousel, 1), 1, 0.001f);
    EXPECT_NEAR(ScaleOf(carousel, 0), qb::ZoomScroller::ShrunkScale, 0.001f);
    EXPECT_NEAR(ScaleOf(carousel, 2), qb::ZoomScroller::ShrunkScale, 0.001f);
    EXPECT_EQ(carousel->Owner()->Child(1)->GetComponent<engine::RectTransform>()->LocalScale().z, 0);
}

TEST_F(ZoomScrollerTest, WhileTheFingerIsDownNothingGlidesAndTheZoomFollows)
{
    auto* carousel = Carousel(3);
    Vector2 from = qb::test::ScreenCenterOf(qb::test::FindObject("Carousel"));
    engine::EventSystem::PointerDown(from);
    for (int i = 1; i <= 10; ++i) {
        // Moves in ten parts with a frame after each, and the pointer is not released, so the
        // carousel sees a drag that is still going on.
        engine::EventSystem::PointerMove(from - Vector2 { 0.9f * HiddenWidth * float(i) / 10, 0 });
        Step();
    }
    auto* bar = Bar(carousel);
    float held = bar->Value();
    // A glide from about 0.9 towards 1 would move the bar by more than 0.01 in these frames, so an
    // unchanged value means that it waits.
    Step(30);
    EXPECT_FLOAT_EQ(bar->Value(), held);
    EXPECT_GT(ScaleOf(carousel, 2), ScaleOf(carousel, 0)) << "the last item's window holds the dragged position";
    engine::EventSystem::PointerUp(from - Vector2 { 0.9f * HiddenWidth, 0 });
    Step(1200);
    EXPECT_NEAR(bar->Value(), 1, 0.002f);
}

TEST_F(ZoomScrollerTest, KeysAndTheWheelStepOneItem)
{
    auto* carousel = Carousel(3);
    auto* bar = Bar(carousel);
    engine::Input::PressKey(engine::KeyCode::D);
    Step();
    // Released again after one frame, so that each key press counts as a single step.
    engine::Input::ReleaseKey(engine::KeyCode::D);
    Step();
    EXPECT_FLOAT_EQ(carousel->scrollPos, 0.5f);
    Step(1500);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.002f);

    engine::Input::PressKey(engine::KeyCode::A);
    Step();
    engine::Input::ReleaseKey(engine::KeyCode::A);
    Step();
    // The step starts from the bar, which has only come close to 0.5 by now, hence a tolerance
    // instead of an exact 0.
    EXPECT_NEAR(carousel->scrollPos, 0, 0.002f);

    engine::EventSystem::Scroll(qb::test::ScreenCenterOf(qb::test::FindObject("Item 1")), { 0, 1 });
    EXPECT_NEAR(carousel->scrollPos, bar->Value() + 0.5f, 0.002f) << "a notch up moves on, as the scroll view's wheel does";
    float before = bar->Value();
    Step(60);
    EXPECT_GT(bar->Value(), before);
}

TEST_F(ZoomScrollerTest, DAtTheLastItemAimsPastTheEndAndNothingMoves)
{
    auto* carousel = Carousel(3);
    auto* bar = Bar(carousel);
    // Both values are set together; with only one changed, the bar would start to glide during the
    // frames below.
    bar->SetValue(1);
    carousel->scrollPos = 1;
    Step(100);
    ASSERT_NEAR(ScaleOf(carousel, 2), 1, 0.001f);
    float scale = ScaleOf(carousel, 2);
    engine::Input::PressKey(engine::KeyCode::D);
    Step();
    engine::Input::ReleaseKey(engine::KeyCode::D);
    Step(30);
    // One step of 0.5 beyond the last item at 1: the target is not limited to the range of the
    // bar.
    EXPECT_FLOAT_EQ(carousel->scrollPos, 1.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    EXPECT_FLOAT_EQ(ScaleOf(carousel, 2), scale) << "no window holds the target, so no item zooms";
}

TEST_F(ZoomScrollerTest, AutomaticAdvanceStepsRightAtItsIntervalAsOftenAsAsked)
{
    qb::ZoomScroller* carousel = nullptr;
    Build([&](GameObject* board) {
        carousel = qb::WidgetKit::Carousel("Carousel", board, Centre, { 0, 0 }, { ViewWidth, 400 }, ItemWidth);
        for (int i = 0; i < 4; ++i)
            qb::WidgetKit::CarouselItem(carousel, "Item " + std::to_string(i), qb::WidgetKit::Palette::Tile);
        // Set while the carousel is being built, so the automatic advance has its settings before
        // the first frame.
        carousel->startAutoScroll = true;
        carousel->repeatTimes = 2;
        carousel->pressTime = 2;
        return carousel;
    });
    Seconds(1.9);
    EXPECT_FLOAT_EQ(carousel->scrollPos, 0);
    Seconds(0.2);
    // Four items lie 1/3 apart. The first advance falls due at 2 s, between the checks at 1.9 s
    // and 2.1 s.
    EXPECT_NEAR(carousel->scrollPos, 1.0f / 3, 0.002f);
    // Just before the second advance the slow glide has brought the bar only to about 0.15, so the
    // next target is near 0.48 and not 2/3.
    Seconds(1.8);
    float standing = Bar(carousel)->Value();
    Seconds(0.2);
    EXPECT_NEAR(carousel->scrollPos, standing + 1.0f / 3, 0.01f) << "the second advance starts from where the bar stands";
    float second = carousel->scrollPos;
    // Enough time for several more advances at 2 s each, had the limit of two not been kept.
    Seconds(10);
    EXPECT_FLOAT_EQ(carousel->scrollPos, second) << "two advances only";
}

TEST_F(ZoomScrollerTest, FewerThanTwoItemsStayStill)
{
    // With one item there is no distance between items, and dividing by the count less one would
    // divide by zero; a key press must leave the target at 0.
    for (int items : { 0, 1 }) {
        auto* carousel = Carousel(items);
        engine::Input::PressKey(engine::KeyCode::D);
        Step();
        engine::Input::ReleaseKey(engine::KeyCode::D);
        Step(10);
        EXPECT_EQ(carousel->scrollPos, 0) << items << " items";
        // Removes the whole board and lets a frame pass, so the next round does not share the
        // screen with the old carousel.
        engine::Destroy(carousel->Owner()->Parent());
        Step();
    }
}

class ScrollingBackgroundTest : public qb::test::WidgetTest {};

TEST_F(ScrollingBackgroundTest, DriftsAtItsSpeedAndKeepsItsTileSize)
{
    auto* background = Build([](GameObject* board) {
        auto* rect = engine::RectTransform::CreateObject("Felt", board);
        rect->Stretch();
        auto* image = rect->Owner()->AddComponent<engine::RawImage>();
        // The width and height say how often the texture repeats; the drift may change only the
        // offset.
        image->SetUvRect({ 0, 0, 4, 2 });
        auto* drift = rect->Owner()->AddComponent<qb::ScrollingBackground>();
        drift->img = image;
        drift->x = 0.1f;
        drift->y = -0.05f;
        return drift;
    });
    float startX = background->img->UvRect().x;
    Seconds(2);
    auto uv = background->img->UvRect();
    EXPECT_NEAR(uv.x - startX, 0.2f, 0.002f);
    // Two seconds at -0.05 give -0.1. Unlike x, y is measured from 0 and not from a value read
    // after the build, so one more frame of drift is counted.
    EXPECT_NEAR(uv.y, -0.1f - 0.05f / 60, 0.002f);
    EXPECT_EQ(uv.width, 4);
    EXPECT_EQ(uv.height, 2);
    // After 22 s the plain offset would be about 2.2; dropping whole turns keeps it below 1
    // without a visible jump.
    Seconds(20);
    EXPECT_LT(std::abs(background->img->UvRect().x), 1) << "whole turns of a repeating texture are dropped";
}

}

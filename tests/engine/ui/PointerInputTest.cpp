/*
 * Sends taps, presses and drags through EventSystem and checks which object receives them and what
 * a Button makes of them. The fixture places one button on a canvas and counts its clicks; the
 * tests then cover it, disable it, drag from it or destroy it. A click needs a press and a release
 * on the same button with no drag between them. Where objects overlap, the one drawn last gets the
 * pointer, unless it is inactive, not a raycast target or in a group that lets rays through.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFixture.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using qb::test::Tap;
using qb::test::TapAt;

// Moves its own object by every drag step and records the gesture's moments.
class Draggable final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Counted apart, so a test can tell a gesture that never became a drag from one that began,
    // moved and ended.
    int begins { 0 }, drags { 0 }, ends { 0 };
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& data) override
    {
        // The delta is the movement since the last step, not since the press, so it is added to
        // the current position. The object needs a RectTransform.
        ++drags;
        auto* rect = GetComponent<RectTransform>();
        rect->SetPosition(rect->Position() + Vector3(data.delta));
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

class PointerInputTest : public UiTest {
protected:
    // The button covers 100 to 300 across and 100 to 180 up, so the point 150, 120 used by the
    // tests lies inside it. The base SetUp runs first, before any canvas is made.
    void SetUp() override
    {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        auto* image = MakeImage("Play", canvas->Owner(), { 100, 100 }, { 200, 80 });
        button = image->Owner()->AddComponent<Button>();
        clicks = button->OnClick.Subscribe([this] { ++clickCount; });
    }

    Canvas* canvas { nullptr };
    Button* button { nullptr };
    Subscription clicks;
    int clickCount { 0 };
};

TEST_F(PointerInputTest, TapOnAButtonRunsItsListenersOnce)
{
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 1);
    TapAt({ 350, 120 });   // beside it
    EXPECT_EQ(clickCount, 1);
    // Finds the object by name instead of by a point, and reports whether the tap was made.
    EXPECT_TRUE(Tap("Play"));
    EXPECT_EQ(clickCount, 2);
}

TEST_F(PointerInputTest, PressOnOneObjectAndReleaseOnAnotherIsNoClick)
{
    EventSystem::PointerDown({ 150, 120 });
    // The pressed state shows at once, without a Step. Releasing elsewhere must also clear it, or
    // the button would stay pressed.
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    EventSystem::PointerUp({ 500, 500 });
    EXPECT_EQ(clickCount, 0);
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
}

TEST_F(PointerInputTest, ABlockingCanvasGroupAboveStopsTheTap)
{
    auto* overlay = MakeImage("Overlay", canvas->Owner(), { 0, 0 }, { 800, 600 });
    auto* group = overlay->Owner()->AddComponent<CanvasGroup>();
    group->SetAlpha(0);   // invisible, but it still catches the finger
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 0);

    // Alpha does not decide what catches a tap, this flag does; with it off the same overlay lets
    // the tap reach the button.
    group->SetBlocksRaycasts(false);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 1);
}

TEST_F(PointerInputTest, NonInteractableGroupOrButtonTakesTheTapWithoutAClick)
{
    auto* group = canvas->Owner()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // The button's state is read after a Step here, while the taps further down follow changes to
    // the flags directly.
    Step();
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 0);

    group->SetInteractable(true);
    // The group allows input again, so now the button's own flag alone holds back the click; both
    // must be on.
    button->SetInteractable(false);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 0);
    button->SetInteractable(true);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 1);
}

TEST_F(PointerInputTest, InactiveObjectsAndNonTargetsLetTheTapThrough)
{
    auto* cover = MakeImage("Cover", canvas->Owner(), { 0, 0 }, { 800, 600 });
    cover->Owner()->SetActive(false);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 1);

    cover->Owner()->SetActive(true);
    cover->SetRaycastTarget(false);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 2);

    // With the button itself inactive and the cover no target, the tap finds nothing to click and
    // the count stays at 2.
    button->Owner()->SetActive(false);
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 2);
}

TEST_F(PointerInputTest, ALabelInsideTheButtonPassesTheTapToIt)
{
    // The label covers 110 to 160 on both axes, so the tap hits it first. It has no click handler,
    // and the click goes to its parent.
    MakeImage("Label", button->Owner(), { 10, 10 }, { 50, 50 });
    TapAt({ 120, 120 });
    EXPECT_EQ(clickCount, 1);
}

TEST_F(PointerInputTest, HitTestFollowsDrawingOrder)
{
    auto* low = MakeImage("Low", canvas->Owner(), { 300, 300 }, { 100, 100 });
    auto* high = MakeImage("High", canvas->Owner(), { 300, 300 }, { 100, 100 });
    EXPECT_EQ(EventSystem::RaycastTop({ 350, 350 }), high->Owner());   // later sibling on top

    // Being first among its siblings puts High under Low, which also makes it the last hit below.
    high->Owner()->SetAsFirstSibling();
    EXPECT_EQ(EventSystem::RaycastTop({ 350, 350 }), low->Owner());

    // A canvas of a higher sorting order draws over one made later with a lower order.
    auto* popups = MakeCanvas("Popups", 1);
    auto* pages = MakeCanvas("Pages", 0);
    auto* popup = MakeImage("Popup", popups->Owner(), { 300, 300 }, { 100, 100 });
    MakeImage("Page", pages->Owner(), { 300, 300 }, { 100, 100 });
    EXPECT_EQ(EventSystem::RaycastTop({ 350, 350 }), popup->Owner());
    auto hits = EventSystem::RaycastAll({ 350, 350 });
    // Popup, Page, Low and High lie under the point, listed from the top down; the fixture's
    // button does not reach it.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits.back(), high->Owner());
}

TEST_F(PointerInputTest, DragMovesAWidgetFromAToB)
{
    auto* card = MakeImage("Card", canvas->Owner(), { 400, 100 }, { 60, 90 });
    auto* draggable = card->Owner()->AddComponent<Draggable>();
    Vector2 start = qb::test::ScreenCenterOf(card->Owner());
    EXPECT_TRUE(qb::test::Drag("Card", { 600, 400 }, 10));
    EXPECT_EQ(draggable->begins, 1);
    EXPECT_EQ(draggable->drags, 10);
    EXPECT_EQ(draggable->ends, 1);
    Vector2 end = qb::test::ScreenCenterOf(card->Owner());
    // The card starts centred at 430, 145, so the ten deltas must add up to 170, 255. Movement
    // made before the drag began has to be part of them, or the card would stop short.
    EXPECT_NEAR(end.x, 600, 1e-3);
    EXPECT_NEAR(end.y, 400, 1e-3);
    EXPECT_NE(start, end);
}

TEST_F(PointerInputTest, MovesWithinTheDragThresholdStillClick)
{
    auto* draggable = button->Owner()->AddComponent<Draggable>();
    EventSystem::PointerDown({ 150, 120 });
    // A move of 5 across and 2 up, about 5.4 in length, is too short to begin a drag, so the
    // release still counts as a click although the button has a drag handler.
    EventSystem::PointerMove({ 155, 122 });
    EventSystem::PointerUp({ 155, 122 });
    EXPECT_EQ(draggable->begins, 0);
    EXPECT_EQ(clickCount, 1);
}

TEST_F(PointerInputTest, ADragTakenByAnAncestorCancelsTheButtonsClick)
{
    // The handler sits on the canvas, above the button in the tree. The press lands on the button,
    // which handles no drag itself, so the gesture passes up to the canvas.
    auto* list = canvas->Owner()->AddComponent<Draggable>();
    qb::test::Drag({ 150, 120 }, { 150, 300 }, 5);
    EXPECT_EQ(list->begins, 1);
    EXPECT_EQ(clickCount, 0);
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
}

// A button that restyles its label on every visual state change, as labelled buttons do.
class RecordingButton final : public Button {
public:
    std::vector<SelectionState> transitions;

protected:
    void DoStateTransition(SelectionState state, bool instant) override
    {
        // The base call applies the tint; the state is recorded after it.
        Button::DoStateTransition(state, instant);
        transitions.push_back(state);
    }
};

TEST_F(PointerInputTest, StateHookSeesPressedAndDisabledAndTintsTheImage)
{
    auto* image = MakeImage("Styled", canvas->Owner(), { 400, 400 }, { 100, 50 });
    auto* styled = image->Owner()->AddComponent<RecordingButton>();
    std::vector<SelectionState> raised;
    // Subscribed after the component was added, so this list lacks the first Normal that the hook
    // records.
    auto listener = styled->OnStateChanged.Subscribe([&](SelectionState s) { raised.push_back(s); });
    EventSystem::PointerDown({ 450, 420 });
    EXPECT_EQ(image->Tint(), styled->Colors.pressed);
    EventSystem::PointerUp({ 450, 420 });
    styled->SetInteractable(false);
    EXPECT_EQ(image->Tint(), styled->Colors.disabled);
    using S = SelectionState;
    EXPECT_EQ(styled->transitions, (std::vector<S> { S::Normal, S::Pressed, S::Normal, S::Disabled }));
    EXPECT_EQ(raised, (std::vector<S> { S::Pressed, S::Normal, S::Disabled }));
    EXPECT_EQ(image->GetColor(), Color::White());   // the tint never touches the colour
}

TEST_F(PointerInputTest, AThrowingListenerIsLoggedAndTheOthersRun)
{
    // The exception must not leave TapAt, where it would fail the test; its text goes to the
    // console, and the fixture's listener still counts the click.
    auto failing = button->OnClick.Subscribe([] { throw std::runtime_error("broken listener"); });
    TapAt({ 150, 120 });
    EXPECT_EQ(clickCount, 1);
    EXPECT_TRUE(Console().ContainsText("broken listener"));
}

TEST_F(PointerInputTest, ADestroyedPressedObjectEndsTheGestureQuietly)
{
    EventSystem::PointerDown({ 150, 120 });
    // The button goes between press and release, so PointerUp has to cope with a pressed object
    // that is gone. The fixture's button pointer is not reset and must not be used after this.
    Destroy(button->Owner());
    Step();
    EventSystem::PointerUp({ 150, 120 });
    EXPECT_EQ(clickCount, 0);
}

}
}

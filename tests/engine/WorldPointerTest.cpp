/*
 * Sends simulated presses and drags at world points and checks which object receives them and in
 * what order. The pointer log component turns each event into a word, so a whole gesture is
 * compared as one list. Cards come from the shared fixture, whose camera sits at the origin and
 * shows 108 pixels a unit. The cases cover overlap and sorting, canvas controls above the world,
 * dragging, and turned cards.
 */
#include "engine/WorldFixture.h"
#include "engine/WorldScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

using qb::test::DragAlongWorldPath;
using qb::test::PressAtWorld;
using qb::test::ReleaseAtWorld;
using qb::test::TapAtWorld;

// Records every pointer moment it receives, and follows a drag with its object.
class PointerLog final : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IPointerClickHandler,
                         public IPointerEnterHandler,
                         public IPointerExitHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    std::vector<std::string> moments;
    void OnPointerDown(PointerEventData&) override { moments.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { moments.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { moments.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { moments.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { moments.push_back("exit"); }
    void OnBeginDrag(PointerEventData&) override { moments.push_back("begin"); }
    void OnDrag(PointerEventData& data) override
    {
        // A run of drag events is kept as one entry, so the expected lists do not depend on how
        // many moves a drag is split into.
        if (moments.empty() || moments.back() != "drag")
            moments.push_back("drag");
        Vector3 world = Camera::Main()->ScreenToWorldPoint(data.position);
        // The object's centre jumps to the pointer with no offset kept, and z is set to 0.
        Transform::Of(Owner())->SetPosition({ world.x, world.y, 0 });
    }
    void OnEndDrag(PointerEventData&) override { moments.push_back("end"); }
};

PointerLog* LogOn(SpriteRenderer* sprite) { return sprite->Owner()->AddComponent<PointerLog>(); }

TEST_F(WorldTest, OverlappingCardsOnlyTheTopOneByOrderIsReached)
{
    // Cards are 2.5 wide, so Low covers x from -1.25 to 1.25 and High from -0.25 to 2.25. The
    // point 0.5 lies in both and -1 in Low alone.
    auto* low = LogOn(MakeCard("Low", { 0, 0, 0 }, 1));
    auto* high = LogOn(MakeCard("High", { 1, 0, 0 }, 2));   // over the right part of Low

    TapAtWorld({ 0.5f, 0, 0 });   // where both overlap
    EXPECT_TRUE(low->moments.empty());
    EXPECT_EQ(high->moments, (std::vector<std::string> { "enter", "down", "up", "click" }));

    high->moments.clear();
    TapAtWorld({ -1, 0, 0 });   // only Low lies here
    EXPECT_EQ(low->moments, (std::vector<std::string> { "enter", "down", "up", "click" }));
    // High was not told of an exit when the first tap ended. It comes only now, as the pointer
    // reaches another object.
    EXPECT_EQ(high->moments, (std::vector<std::string> { "exit" }));

    // Reordering is what counts, not creation order.
    high->Owner()->GetComponent<SpriteRenderer>()->SetSortingOrder(0);
    // High now has order 0, below the 1 of Low, so the same point gives the other card.
    EXPECT_EQ(WorldScene::TopObjectAt(qb::test::ScreenPointOfWorld({ 0.5f, 0, 0 }), false), low->Owner());
}

TEST_F(WorldTest, SortingGroupsOrderWholeCardsAndTheirPartsInside)
{
    // Two cards, each a group with a face (order 1) and a back (order -1): the whole of
    // the upper card draws over the whole of the lower, whatever the parts' own orders.
    for (int card : { 2, 1 }) {
        // The upper card is made first, so creation order cannot produce the expected result by
        // chance.
        auto* root = Transform::CreateObject("Card " + std::to_string(card));
        root->Owner()->AddComponent<SortingGroup>()->SetSortingOrder(card);
        root->Owner()->AddComponent<BoxCollider2D>()->SetSize({ 2, 3 });
        auto* face = MakeCard("Face", {}, 1, root->Owner());
        auto* back = MakeCard("Back", {}, -1, root->Owner());
        // Only the root keeps a collider, so a hit gives the whole card and not one of its parts.
        Destroy(face->Owner()->GetComponent<BoxCollider2D>());
        Destroy(back->Owner()->GetComponent<BoxCollider2D>());
    }
    auto order = WorldScene::RenderersInDrawingOrder();
    ASSERT_EQ(order.size(), 4u);
    // Without the groups both backs, at -1, would come before both faces.
    EXPECT_EQ(order[0]->Owner()->Parent()->Name(), "Card 1");
    EXPECT_EQ(order[0]->Owner()->Name(), "Back");
    EXPECT_EQ(order[1]->Owner()->Name(), "Face");
    EXPECT_EQ(order[2]->Owner()->Parent()->Name(), "Card 2");
    EXPECT_EQ(order[2]->Owner()->Name(), "Back");
    // The middle of the 1920 x 1080 screen is the world origin, where both cards lie.
    EXPECT_EQ(WorldScene::TopObjectAt({ 960, 540 }, false)->Name(), "Card 2");
}

class WorldUnderCanvasTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The base SetUp has to run first, since it creates the screen and the camera that these
        // objects are seen through.
        card = LogOn(MakeCard("Card", { 0, 0, 0 }, 0));
        auto* canvasRect = RectTransform::CreateObject("Canvas");
        canvasRect->Owner()->AddComponent<Canvas>();
        auto* buttonRect = RectTransform::CreateObject("Button", canvasRect);
        buttonRect->Place({ 0.5f, 0.5f }, { 0, 0 }, { 200, 100 });   // over the card's middle
        buttonRect->Owner()->AddComponent<Image>();
        button = buttonRect->Owner()->AddComponent<Button>();
        clicks = button->OnClick.Subscribe([this] { ++buttonClicks; });
    }

    PointerLog* card { nullptr };
    Button* button { nullptr };
    Subscription clicks;
    int buttonClicks { 0 };
};

TEST_F(WorldUnderCanvasTest, APressOverACanvasButtonDoesNotReachTheCardUnderIt)
{
    TapAtWorld({ 0, 0, 0 });
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_TRUE(card->moments.empty());

    // The point is 1.5 * 108 = 162 pixels above the middle. The button reaches up 50, and the card
    // 1.75 * 108 = 189.
    TapAtWorld({ 0, 1.5f, 0 });   // on the card, above the button
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(card->moments, (std::vector<std::string> { "enter", "down", "up", "click" }));
}

TEST_F(WorldUnderCanvasTest, AColliderThatReceivesOverTheCanvasTakesThePressFirst)
{
    card->Owner()->GetComponent<BoxCollider2D>()->SetReceivesOverCanvas(true);
    TapAtWorld({ 0, 0, 0 });
    // A press goes to one receiver only, so the card taking it leaves the button without a click.
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(card->moments, (std::vector<std::string> { "enter", "down", "up", "click" }));
}

TEST_F(WorldTest, ADragPathMovesTheSpriteAndEndsWithARelease)
{
    auto* card = LogOn(MakeCard("Card", { -3, -2, 0 }, 0));
    EXPECT_EQ(EventSystem::TouchCount(), 0);
    PressAtWorld({ -3, -2, 0 });
    EXPECT_EQ(EventSystem::TouchCount(), 1);
    // This first press and release only checks the touch count. It also leaves the pointer inside
    // the card, which is why the list below has no "enter".
    ReleaseAtWorld({ -3, -2, 0 });

    card->moments.clear();
    DragAlongWorldPath({ { -3, -2, 0 }, { 0, -2, 0 }, { 2, 1, 0 } }, 5);
    // The card follows the pointer, so the release lands on the object that was pressed and still
    // counts as a click. The end of the drag is reported last.
    EXPECT_EQ(card->moments, (std::vector<std::string> { "down", "begin", "drag", "up", "click", "end" }));
    Vector3 end = Transform::Of(card->Owner())->Position();
    EXPECT_NEAR(end.x, 2, 0.01f);
    EXPECT_NEAR(end.y, 1, 0.01f);
    EXPECT_EQ(EventSystem::TouchCount(), 0);
}

TEST_F(WorldTest, ATurnedCardIsReachedWhereItIsDrawnAndNotWhenSeenEdgeOn)
{
    auto* card = MakeCard("Card", { 0, 0, 0 }, 0);
    auto* transform = Transform::Of(card->Owner());
    transform->SetLocalEulerAngles({ 0, 0, 90 });   // lying on its side: 3.5 wide, 2.5 high
    // On its side the card reaches 1.75 along x and 1.25 along y, so 1.6 hits across and misses
    // above. An upright card would give the opposite on both lines.
    EXPECT_EQ(WorldScene::TopObjectAt(qb::test::ScreenPointOfWorld({ 1.6f, 0, 0 }), false), card->Owner());
    EXPECT_EQ(WorldScene::TopObjectAt(qb::test::ScreenPointOfWorld({ 0, 1.6f, 0 }), false), nullptr);
    transform->SetLocalEulerAngles({ 0, 90, 0 });
    // Edge-on the card has no width on the screen, so even its centre is not hit and the result is
    // null.
    EXPECT_EQ(WorldScene::TopObjectAt(qb::test::ScreenPointOfWorld({ 0, 0, 0 }), false), nullptr);
}

}
}

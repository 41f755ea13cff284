/*
 * Drives cards with simulated presses, moves and releases, and checks when a drag starts, how the
 * card follows and what it reports. Card events are collected in one ordered list, while the
 * DragRecorder of the base fixture takes the pointer moves and drag ends meant for the hand. Table
 * state, chat, tutorial and card flags are arranged before the press, because they decide whether
 * it is accepted. Several card values reach the engine components only in the next frame, so tests
 * step once between setting a value and reading its effect.
 */
#include "table/cards/CardsFixture.h"

#include "engine/BoxCollider2D.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "support/UiInput.h"
#include "table/cards/CardManager.h"
#include "table/cards/TableChatState.h"
#include "table/model/TutorialManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qb::test {
namespace {

using engine::Vector3;

// Writes the four card events into one list, so that a test can compare their order as well as
// their presence.
class CardInputTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        // Drag events carry the card's name and take events don't, so the expected strings below
        // differ in form.
        subscriptions += Card::DragStarted.Subscribe([this](Card* c) { events.push_back("DragStarted " + c->ToString()); });
        subscriptions += Card::DragEnded.Subscribe([this](Card* c) { events.push_back("DragEnded " + c->ToString()); });
        subscriptions += Card::OnTakenFromDeck.Subscribe([this](Card*) { events.push_back("OnTakenFromDeck"); });
        subscriptions += Card::OnTakenFromDiscard.Subscribe([this](Card*) { events.push_back("OnTakenFromDiscard"); });
    }

    // Holds the subscriptions to Card's static events. The handlers capture this fixture, so they
    // must not outlive it.
    engine::SubscriptionSet subscriptions;
    std::vector<std::string> events;
};

TEST_F(CardInputTest, ADragFollowsThePointerBelowTheCapWhileTheHandSeesTheTruePointer)
{
    Card* card = HandCard(5, { 0, -6, 0 });
    // The press at (0.5, -6.5) on a card at (0, -6) gives a grab offset of (-0.5, +0.5). Two legs
    // of six steps follow.
    qb::test::DragAlongWorldPath({ { 0.5f, -6.5f, 0 }, { 2.5f, -2.5f, 0 }, { 2.5f, 4, 0 } }, 6);

    EXPECT_EQ(events, (std::vector<std::string> { "DragStarted " + CardData(5).ToString(), "DragEnded " + CardData(5).ToString() }));
    // Two legs of six steps make 12 moves, so index 5 is the end of the first leg, (2.5, -2.5).
    ASSERT_EQ(hand.moves.size(), 12u);
    EXPECT_NEAR(hand.moves[5].x, 2.5f, 0.05f);
    EXPECT_NEAR(hand.moves[5].y, -2.5f, 0.05f);
    EXPECT_NEAR(hand.moves.back().y, 4, 0.05f);   // above the throw line, uncapped

    // The grab offset is kept: the card lies half a unit left of and above the pointer,
    // but never above y 1.0.
    Vector3 position = card->GetTransform()->Position();
    EXPECT_NEAR(position.x, 2.0f, 0.05f);
    EXPECT_NEAR(position.y, Card::MaxDragY, 1e-4f);
    ASSERT_EQ(hand.ended.size(), 1u);
    EXPECT_EQ(hand.ended[0].card, card);
    EXPECT_NEAR(hand.ended[0].point.x, 2.5f, 0.05f);
    // The reported point is worked back from the capped card: MaxDragY less the offset of 0.5, not
    // the true pointer height of 4.
    EXPECT_NEAR(hand.ended[0].point.y, Card::MaxDragY - 0.5f, 0.05f);   // the pointer's place the card stands for
    // Twelve frames at 60 a second are 0.2 seconds.
    EXPECT_NEAR(hand.ended[0].seconds, 12.0 / 60, 1e-6);   // steady frame time, press to release
    EXPECT_EQ(card->DraggedFrom, DragSource::Hand);
    EXPECT_FALSE(card->IsDragging());
}

TEST_F(CardInputTest, AStockCardTakesItsEventBeforeTheDragAndDrawsOverTheTable)
{
    Card* card = HandCard(0, { -4, 3, 0 });
    card->SetInDeck(true);
    card->SetSortingOrderId(7);
    Step();
    qb::test::PressAtWorld({ -4, 3, 0 });
    // The take must be raised before the drag starts, so a listener to DragStarted already finds
    // the card taken.
    EXPECT_EQ(events, (std::vector<std::string> { "OnTakenFromDeck", "DragStarted " + CardData(0).ToString() }));
    EXPECT_EQ(card->DraggedFrom, DragSource::Deck);
    EXPECT_EQ(card->SortingOrderId(), Card::DraggedSortingOrder);
    Step();
    // SortingOrderId changes with the press, but the SortingGroup gets the value one frame later,
    // hence the Step before this check.
    EXPECT_EQ(card->GetComponent<engine::SortingGroup>()->SortingOrder(), Card::DraggedSortingOrder);
    qb::test::ReleaseAtWorld({ -4, 3, 0 });
    EXPECT_EQ(card->SortingOrderId(), Card::DraggedSortingOrder);   // restored to the order it was lifted with
}

TEST_F(CardInputTest, ADiscardCardRaisesItsOwnTake)
{
    Card* card = HandCard(30, { 3, 3, 0 });
    // The flag, not the place on the table, marks the card as a discard; it selects both the event
    // and the drag source.
    card->InDiscard = true;
    qb::test::PressAtWorld({ 3, 3, 0 });
    EXPECT_EQ(events, (std::vector<std::string> { "OnTakenFromDiscard", "DragStarted " + CardData(30).ToString() }));
    EXPECT_EQ(card->DraggedFrom, DragSource::Discard);
    qb::test::ReleaseAtWorld({ 3, 3, 0 });
}

// One reason to refuse a press. `arrange` runs once the card lies in the hand and before the tap,
// and gets the card, the fixture and the hand recorder to change.
struct Refusal {
    std::string name;
    std::function<void(Card*, CardsTest&, DragRecorder&)> arrange;
    std::string logged;   // empty: refused without a word
};

// Takes over the event list of CardInputTest and adds the parameter, so the plain tests stay free
// of it.
class CardPressRefusalTest : public CardInputTest, public testing::WithParamInterface<Refusal> {};

TEST_P(CardPressRefusalTest, StartsNoDrag)
{
    Card* card = HandCard(12, { 0, -6, 0 });
    GetParam().arrange(card, *this, hand);
    // Lets changes that wait for the next frame take effect before the tap.
    Step();
    qb::test::TapAtWorld({ 0, -6, 0 });
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(card->IsDragging());
    if (!GetParam().logged.empty()) {
        EXPECT_TRUE(Console().ContainsText(GetParam().logged));
    }
}

// Each row changes one condition on an otherwise draggable hand card, so the refusal can be traced
// to it. The row that opens the chat needn't close it, since the base SetUp hides the chat before
// each test.
INSTANTIATE_TEST_SUITE_P(Cards, CardPressRefusalTest,
    testing::Values(
        Refusal { "NotPlaying", [](Card*, CardsTest&, DragRecorder&) { GameManager::Instance()->SetState(GameState::BetweenRounds); }, "" },
        Refusal { "ChatOpen", [](Card*, CardsTest&, DragRecorder&) { TableChatState::SetChatVisible(true); }, "" },
        Refusal { "StockWhileATakeWaits",
            [](Card* card, CardsTest&, DragRecorder&) {
                // A waiting take blocks only cards that would start another take, so the card must
                // first belong to the stock.
                card->SetInDeck(true);
                GameManager::Instance()->StageSession([](TableSession& session) { session.WaitingTakeResponse = true; });
            },
            "" },
        Refusal { "DiscardWhileATakeWaits",
            [](Card* card, CardsTest&, DragRecorder&) {
                // The same wait for the other pile: the card counts as a discard although it lies
                // at the hand position.
                card->InDiscard = true;
                GameManager::Instance()->StageSession([](TableSession& session) { session.WaitingTakeResponse = true; });
            },
            "" },
        Refusal { "Dealing", [](Card*, CardsTest&, DragRecorder& hand) { hand.dealing = true; }, "" },
        Refusal { "EndingGroup", [](Card* card, CardsTest&, DragRecorder&) { card->InEndingGroup = true; }, "" },
        Refusal { "TutorialForbidsTheStock",
            [](Card* card, CardsTest&, DragRecorder&) {
                // The tutorial step asks for a discard, so a stock card is refused, this time with
                // a message in the console.
                card->SetInDeck(true);
                TutorialManager::Instance()->SetInTutorialMode(true);
                TutorialManager::Instance()->SetCurrentTutorialStep(TutorialStep::TakeDiscard);
            },
            "Cannot take from stack at this tutorial step" },
        Refusal { "StillMoving", [](Card* card, CardsTest&, DragRecorder&) { card->IsMoving = true; }, "is moving." }),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The other side of the two waiting rows above: a card with neither pile flag can still be dragged
// during the wait.
TEST_F(CardInputTest, AHandCardStillWorksWhileATakeWaits)
{
    Card* card = HandCard(1, { 0, -6, 0 });
    game->StageSession([](TableSession& session) { session.WaitingTakeResponse = true; });
    qb::test::PressAtWorld({ 0, -6, 0 });
    EXPECT_TRUE(card->IsDragging());
    qb::test::ReleaseAtWorld({ 0, -6, 0 });
}

TEST_F(CardInputTest, ACardThatCannotBeDraggedLosesItsColliderInTheNextFrameAndShowsTheDisabler)
{
    Card* card = HandCard(3, { 0, -6, 0 });
    card->SetIsDraggable(false);
    // The collider is still on right after the call, since the change is carried out in the next
    // frame.
    EXPECT_TRUE(card->GetComponent<engine::BoxCollider2D>()->Enabled());
    Step();
    EXPECT_FALSE(card->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_TRUE(card->Owner()->Find("Disabler")->ActiveSelf());
    // An ending card hides the disabler at once, without a Step, even though it still can't be
    // dragged.
    card->SetIsEndingCard(true);
    EXPECT_FALSE(card->Owner()->Find("Disabler")->ActiveSelf());
}

TEST_F(CardInputTest, ASecondFingerFreezesTheCardAndLiftingItLetsItFollowWithoutAJump)
{
    Card* card = HandCard(3, { 0, -6, 0 });
    // Pressed at the card's centre, so the grab offset is zero and the card's x equals the
    // pointer's x in the checks below.
    qb::test::PressAtWorld({ 0, -6, 0 });
    engine::EventSystem::PointerMove(qb::test::ScreenPointOfWorld({ 1, -6, 0 }));
    Step();
    EXPECT_NEAR(card->GetTransform()->Position().x, 1, 0.05f);
    // The second finger lands away from the card; its being down is enough to stop the card
    // following the first.
    engine::EventSystem::PointerDown(qb::test::ScreenPointOfWorld({ 8, 8, 0 }), 1);
    engine::EventSystem::PointerMove(qb::test::ScreenPointOfWorld({ 3, -6, 0 }));
    Step(2);
    // The first pointer is already at 3, but the card stays at 1 while two fingers are down.
    EXPECT_NEAR(card->GetTransform()->Position().x, 1, 0.05f);
    engine::EventSystem::PointerUp(qb::test::ScreenPointOfWorld({ 8, 8, 0 }), 1);
    Step();
    // With one finger left, a single frame brings the card to the pointer's present place, with
    // the grab offset unchanged.
    EXPECT_NEAR(card->GetTransform()->Position().x, 3, 0.05f);
    qb::test::ReleaseAtWorld({ 3, -6, 0 });
}

TEST_F(CardInputTest, AReleaseAfterTheTableLeftPlayLeavesTheDragOpenAndAReleaseWithoutADragIsLogged)
{
    Card* card = HandCard(3, { 0, -6, 0 });
    qb::test::PressAtWorld({ 0, -6, 0 });
    // The state changes in mid-drag, so the release below no longer ends the drag.
    game->SetState(GameState::WinnerScreen);
    qb::test::ReleaseAtWorld({ 0, -6, 0 });
    EXPECT_TRUE(card->IsDragging());
    // This call closes a drag that the release left open.
    card->ReturnDraggedCardBackToHand();
    EXPECT_FALSE(card->IsDragging());
    // One drag end has reached the hand in all.
    EXPECT_EQ(hand.ended.size(), 1u);

    game->SetState(GameState::MyTurn);
    card->SetIsDraggable(true);
    card->IsMoving = true;   // refuses the press, so the release finds no drag
    qb::test::TapAtWorld({ 0, -6, 0 });
    EXPECT_TRUE(Console().ContainsText("Mouse up in ! dragging card."));
}

TEST_F(CardInputTest, DeferredValuesApplyOnceWithTheLastValue)
{
    Card* card = HandCard(3, { 0, -6, 0 });
    // Three orders within one frame: the group still shows 0 before the Step and then takes 2, the
    // last one set.
    for (int order : { 4, 9, 2 })
        card->SetSortingOrderId(order);
    card->SetTargetScale({ 1, 1, 1 });
    auto* group = card->GetComponent<engine::SortingGroup>();
    EXPECT_EQ(group->SortingOrder(), 0);
    Step();
    EXPECT_EQ(group->SortingOrder(), 2);
    EXPECT_EQ(card->GetTransform()->LocalScale(), (Vector3 { 1, 1, 1 }));
}

TEST_F(CardInputTest, IdentityNamesTheObjectAndPicksTheFace)
{
    // A card without data has id -1 and the name "Undefined"; SetData then gives the object its
    // name and its face.
    Card* blank = CardTemplate::Instantiate(nullptr);
    EXPECT_EQ(blank->Id(), -1);
    EXPECT_EQ(blank->ToString(), "Undefined");
    blank->SetData(CardData(52));
    EXPECT_EQ(blank->Owner()->Name(), CardData(52).ToString());
    EXPECT_EQ(blank->Owner()->Find("Face")->GetComponent<engine::SpriteRenderer>()->GetSprite()->path, "Sprites/Cards/card_52");
    EXPECT_EQ(blank->Owner()->Tag(), "Card");

    auto* cards = CardManager::Instance();
    // Valid ids run from 0 to 53. An id just outside on either side, -1 or 54, falls back to
    // sprite 0.
    EXPECT_EQ(cards->GetSpriteWithId(-1), cards->GetSpriteWithId(0));
    EXPECT_EQ(cards->GetSpriteWithId(54), cards->GetSpriteWithId(0));
    EXPECT_EQ(cards->GetSpriteWithId(53)->path, "Sprites/Cards/card_53");
}

TEST_F(CardInputTest, HighlightsFollowTheGroupAndHideFaceDown)
{
    Card* card = HandCard(3, { 0, -6, 0 });
    // Looks up the child object by group number, so "Highlight 1" belongs to group 1.
    auto shown = [&](int k) { return card->Owner()->Find("Highlight " + std::to_string(k))->ActiveSelf(); };
    card->SetGroupId(1);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));
    // Turning the card hides the highlight but keeps the group, so turning it back shows the same
    // highlight again.
    card->SetFlipped(true);
    EXPECT_FALSE(shown(1));
    card->SetFlipped(false);
    EXPECT_TRUE(shown(1));
    card->Ungroup();
    EXPECT_EQ(card->GroupId(), -1);
    EXPECT_FALSE(shown(1));
}

}
}

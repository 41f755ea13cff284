// The player's gestures on a dealt table, as a finger makes them: press, drag over
// frames on the manual clock, release.
#include "foundation/ViewExtras.h"
#include "support/NavigatorRig.h"
#include "table/cards/HandTableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>

namespace qb::test {
namespace {

using json = nlohmann::json;

// A hand of ten without a meld, so the sort leaves the order by rank.
json TenCards() { return json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }); }
// Id 38 outranks the ten others, so it sorts to the end and, forming no meld either, leaves their
// order alone.
json ElevenCards()
{
    json cards = TenCards();
    cards.push_back(38);
    return cards;
}

enum class From { Stock, Discard, HandCard };
enum class To { Slot, AboveTheLine, SamePoint };

// One row of the table: the hand and turn to start from, the drag to make, and what must hold
// before the server has answered. toSlot counts only with To::Slot.
struct Gesture {
    const char* name;
    // 0 is the player's seat, so 1 makes it the opponent's turn.
    int currentPos;
    bool holdsEleven;
    From from;
    To to;
    int toSlot;
    int frames;
    const char* sent;   // the request the gesture makes, or none
    GameState state;    // the table's state right after the release
    int cardsAfter;     // cards in the hand afterwards
};

// GoogleTest prints a failing parameter through this; without it the row would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Gesture& gesture) { return out << gesture.name; }

class HandGestures : public HandTable, public testing::WithParamInterface<Gesture> {
protected:
    // Picks the card to press and returns the world point to press it at. A hand card is gripped
    // left of its centre, because its right neighbour lies over the rest; stock and open cards are
    // pressed at the centre.
    engine::Vector3 Start(From from, Card*& card)
    {
        switch (from) {
        case From::Stock:
            card = game->Deck()->TopCard();
            return PositionOf(card);
        case From::Discard:
            card = discard->TopCard();
            return PositionOf(card);
        case From::HandCard:
            card = hand->Cards().front();
            return GripOf(card);
        }
        return {};
    }
};

TEST_P(HandGestures, MakeTheirRequestAndLeaveTheHandInStep)
{
    const auto& gesture = GetParam();
    SyncTable(gesture.holdsEleven ? ElevenCards() : TenCards(), json::array({ 40, 7 }), 29, gesture.currentPos, 25);
    Card* card = nullptr;
    const engine::Vector3 from = Start(gesture.from, card);
    ASSERT_NE(card, nullptr);
    // The stock card's id is the next card given to the sync above, 25; the card object is not
    // asked for it before the drag.
    const int id = gesture.from == From::Stock ? 25 : card->Id();
    engine::Vector3 to = from;
    if (gesture.to == To::Slot)
        to = SlotPoint(hand->CardCount(), gesture.toSlot);
    else if (gesture.to == To::AboveTheLine)
        to = AboveTheLine();
    DragThrough({ from, to }, gesture.frames);
    Run(0.3);

    const auto sent = Sent();
    if (gesture.sent) {
        ASSERT_EQ(sent.size(), 1u) << (sent.empty() ? "" : sent.front().dump());
        EXPECT_EQ(sent.front().at("_c"), gesture.sent);
        // Of the requests in the table, g_4 and g_6 must name the card. The std::string makes this
        // compare text rather than two pointers.
        if (std::string(gesture.sent) != "g_5") {
            EXPECT_EQ(sent.front().at("card_id"), id);
        }
    } else {
        // The message is only built when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(sent.empty()) << sent.front().dump();
    }
    // No reply has been fed in, so a move that was sent is still waiting in Taking or Throwing,
    // with the hand already changed.
    EXPECT_EQ(game->State(), gesture.state);
    EXPECT_EQ(hand->CardCount(), gesture.cardsAfter);
    const bool thrown = gesture.from == From::HandCard && gesture.sent;
    const bool taken = gesture.from != From::HandCard && gesture.sent;
    EXPECT_EQ(hand->FindCard(id) != nullptr, gesture.from == From::HandCard ? !thrown : taken)
        << "a taken card joins the hand and a thrown one leaves it";
}

INSTANTIATE_TEST_SUITE_P(Table, HandGestures, testing::Values(
    Gesture { "StockDraggedIntoTheHand", 0, false, From::Stock, To::Slot, 4, 8, "g_5", GameState::Taking, 11 },
    Gesture { "StockTapped", 0, false, From::Stock, To::SamePoint, 0, 1, "g_5", GameState::Taking, 11 },
    Gesture { "OpenCardDraggedIntoTheHand", 0, false, From::Discard, To::Slot, 2, 8, "g_4", GameState::Taking, 11 },
    Gesture { "StockOnTheOpponentsTurn", 1, false, From::Stock, To::Slot, 4, 8, nullptr, GameState::EnemyTurn, 10 },
    Gesture { "OpenCardOnTheOpponentsTurn", 1, false, From::Discard, To::Slot, 4, 8, nullptr, GameState::EnemyTurn, 10 },
    Gesture { "ThrowAboveTheLineWithTenLeft", 0, true, From::HandCard, To::AboveTheLine, 0, 8, "g_6", GameState::Throwing, 10 },
    Gesture { "ThrowBeforeTaking", 0, false, From::HandCard, To::AboveTheLine, 0, 8, nullptr, GameState::MyTurn, 10 },
    Gesture { "ThrowOnTheOpponentsTurn", 1, false, From::HandCard, To::AboveTheLine, 0, 8, nullptr, GameState::EnemyTurn, 10 },
    Gesture { "RearrangeOnTheOpponentsTurn", 1, false, From::HandCard, To::Slot, 6, 8, nullptr, GameState::EnemyTurn, 10 }),
    [](const testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

// The smallest view the navigator can open, so that the test can read the extras it was given.
class ToastScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

struct ThrowTooEarly {
    int currentPos;
    const char* state;
    bool toast;
};

class ThrowsTooEarly : public HandTable, public testing::WithParamInterface<ThrowTooEarly> {};

// A release above the line that cannot be a throw says why in the log, and tells the
// player only on the player's own turn.
TEST_P(ThrowsTooEarly, AreExplainedToThePlayerOnlyOnTheirTurn)
{
    auto rig = NavigatorRig::Create();
    auto* toast = engine::GameObject::Create("Toast", rig.popups)->AddComponent<ToastScreen>();
    toast->SetKey(ViewKey::Toast);
    rig.navigator->AddView(toast);
    SyncTable(TenCards(), json::array({ 40, 7 }), 29, GetParam().currentPos);
    Card* card = hand->Cards().front();
    DragThrough({ GripOf(card), AboveTheLine() }, 8);
    EXPECT_TRUE(Console().ContainsText(std::string("Cannot throw this card, state = ") + GetParam().state));
    // Asserted, because the extras below can be read only from a toast that was opened; any_cast
    // throws on any other content.
    ASSERT_EQ(rig.navigator->IsOpen(ViewKey::Toast), GetParam().toast);
    if (GetParam().toast) {
        EXPECT_EQ(std::any_cast<ToastExtras>(toast->Extras()).Message, "You need to take a card first!");
    }
    EXPECT_EQ(hand->FindCard(card->Id()), card) << "the card is back in the hand";
}

INSTANTIATE_TEST_SUITE_P(States, ThrowsTooEarly,
    testing::Values(ThrowTooEarly { 0, "MyTurn", true }, ThrowTooEarly { 1, "EnemyTurn", false }));

struct Drop {
    int from;
    float between;   // the pointer between slot floor(between) and the next
    std::vector<int> order;   // indices of the old order
};

class HandDrops : public HandTable, public testing::WithParamInterface<Drop> {};

// The slot is the first whose x is strictly right of the pointer.
TEST_P(HandDrops, PutTheCardIntoTheSlotUnderThePointer)
{
    // Seat 1 is to move, so this also shows that rearranging does not need the player's turn.
    SyncTable(TenCards(), json::array({ 40, 7 }), 29, 1);
    const auto before = HandIds();
    const auto& drop = GetParam();
    // Two units left of the first slot, for a negative between: slot 0 is then the first to the
    // right, and the card goes there.
    engine::Vector3 target = SlotPoint(10, 0) + engine::Vector3 { -2, 0, 0 };
    if (drop.between >= 0) {
        const int left = int(drop.between);
        const engine::Vector3 a = SlotPoint(10, left);
        // The neighbour is capped at slot 9. For 9.0, t is 0 and the pointer lands exactly on the
        // last slot, with nothing strictly right of it, so the card goes last.
        const engine::Vector3 b = SlotPoint(10, std::min(left + 1, 9));
        const float t = drop.between - float(left);
        // For 5.5 this is halfway between slots 5 and 6. Slot 6 is the first to the right, so card
        // 0 ends there and cards 1 to 6 each move down one.
        target = { a.x + (b.x - a.x) * t, a.y, 0 };
    }
    DragThrough({ GripOf(hand->Cards()[size_t(drop.from)]), target }, 20);
    Run(0.5);
    std::vector<int> expected;
    for (int index : drop.order)
        expected.push_back(before[size_t(index)]);
    EXPECT_EQ(HandIds(), expected);
    // The whole fan must be renumbered, not just the moved card: the sorting order follows the
    // slot, only the last card has its full collider, and each card has settled in its place.
    for (int slot = 0; slot < 10; ++slot) {
        Card* card = hand->Cards()[size_t(slot)];
        EXPECT_EQ(card->SortingOrderId(), slot);
        EXPECT_EQ(card->IsFullCollider(), slot == 9);
        EXPECT_NEAR(PositionOf(card).x, SlotPoint(10, slot).x, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, HandDrops, testing::Values(
    Drop { 0, 5.5f, { 1, 2, 3, 4, 5, 6, 0, 7, 8, 9 } },
    Drop { 9, 0.5f, { 0, 9, 1, 2, 3, 4, 5, 6, 7, 8 } },
    Drop { 3, 9.0f, { 0, 1, 2, 4, 5, 6, 7, 8, 9, 3 } },
    Drop { 4, -1.0f, { 4, 0, 1, 2, 3, 5, 6, 7, 8, 9 } }));

struct Threshold {
    int frames;   // per half of the drag, at 60 frames a second
    bool thrown;
};

class TakeAndThrowInOneDrag : public HandTable, public testing::WithParamInterface<Threshold> {};

// A card taken from the stock counts as thrown only after 200 ms of drag, however high it goes.
TEST_P(TakeAndThrowInOneDrag, CountsAsAThrowOnlyAfterTheThreshold)
{
    SyncTable(TenCards());
    Card* stock = game->Deck()->TopCard();
    const engine::Vector3 from = PositionOf(stock);
    // The reply arrives between the two legs, with the pointer still down, so the taken card
    // becomes throwable in the middle of the same drag.
    DragWithPause(from, { from.x, from.y - 1, 0 }, AboveTheLine(), GetParam().frames, [&] {
        json server = TenCards();
        server.push_back(25);
        Receive(json { { "_c", "g_5" }, { "result", 0 }, { "pos", 0 }, { "card_id", 25 }, { "cards_left", 28 }, { "hand", server } });
        // A failed ASSERT only leaves this lambda; the second leg and the release still happen.
        ASSERT_EQ(game->State(), GameState::MyThrow);
    });
    Run(0.3);
    EXPECT_EQ(SentCount("g_6"), GetParam().thrown ? 1u : 0u);
    EXPECT_EQ(game->State(), GetParam().thrown ? GameState::Throwing : GameState::MyThrow);
    EXPECT_EQ(hand->CardCount(), GetParam().thrown ? 10 : 11);
}

// Two legs make 6, 10 and 14 frames, about 100, 167 and 233 ms, so the limit of 200 ms falls
// between the last two.
INSTANTIATE_TEST_SUITE_P(DragTimes, TakeAndThrowInOneDrag,
    testing::Values(Threshold { 3, false }, Threshold { 5, false }, Threshold { 7, true }));

// The dragged card first carries the announced id 25. The reply names 12, and the same card object
// must change its id so that the fan matches the model.
TEST_F(HandTable, TheStockCardTakesTheIdTheServerConfirms)
{
    SyncTable(TenCards(), json::array({ 40, 7 }), 29, 0, 25);
    Card* stock = game->Deck()->TopCard();
    DragThrough({ PositionOf(stock), SlotPoint(11, 5) }, 8);
    ASSERT_EQ(stock->Id(), 25) << "the next card as the server announced it";
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "pos", 0 }, { "card_id", 12 }, { "cards_left", 28 },
        { "hand", json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23, 12 }) } });
    Run(0.3);
    EXPECT_EQ(stock->Id(), 12);
    auto ids = HandIds();
    auto model = ModelIds();
    // The two lists may be ordered differently, so only their contents are compared.
    std::sort(ids.begin(), ids.end());
    std::sort(model.begin(), model.end());
    EXPECT_EQ(ids, model);
}

struct Refusal {
    const char* name;
    bool eleven;
    From from;
    const char* refusedCode;
};

class RefusedMoves : public HandTable, public testing::WithParamInterface<Refusal> {};

// The server refuses: the table asks for itself, and the hand becomes the server's.
TEST_P(RefusedMoves, EndInAResyncAndTheServersHand)
{
    const auto& refusal = GetParam();
    SyncTable(refusal.eleven ? ElevenCards() : TenCards());
    if (refusal.from == From::HandCard)
        DragThrough({ GripOf(hand->Cards()[3]), AboveTheLine() }, 8);
    else
        DragThrough({ PositionOf(game->Deck()->TopCard()), SlotPoint(11, 2) }, 8);
    ASSERT_EQ(SentCount(refusal.refusedCode), 1u);
    Receive(json { { "_c", refusal.refusedCode }, { "result", 1 } });
    Run(0.1);
    // The client must ask for the sync by itself; the test only answers.
    ASSERT_EQ(SentCount("g_12"), 1u);
    const json server = refusal.eleven ? ElevenCards() : TenCards();
    Receive(SyncMessage(server, json::array({ 40, 7 }), 29, 0, 25));
    Run(0.6);
    auto ids = HandIds();
    std::vector<int> wanted = server.get<std::vector<int>>();
    std::sort(ids.begin(), ids.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(ids, wanted);
    // Eleven cards on the player's turn mean a discard is due, ten that a card must be taken.
    EXPECT_EQ(game->State(), refusal.eleven ? GameState::MyThrow : GameState::MyTurn);
    // After a refused throw the card must be off the pile again.
    EXPECT_EQ(discard->StackIds(), (std::vector<int> { 40, 7 }));
}

INSTANTIATE_TEST_SUITE_P(Server, RefusedMoves,
    testing::Values(Refusal { "Throw", true, From::HandCard, "g_6" }, Refusal { "StockTake", false, From::Stock, "g_5" }),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}
}

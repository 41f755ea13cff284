/*
 * Checks that the discard pile follows the table model through syncs, takes, throws from both
 * seats and the scatter after a knock. SyncTable puts hand, pile, stock count and turn in a known
 * state. A test then feeds in server messages or raises card events directly, lets time run for
 * the flights and compares the pile's ids, listed from the bottom up. Position 0 is the player and
 * 1 the opponent.
 */
#include "support/CardIdsJson.h"
#include "table/cards/Deck.h"
#include "table/cards/HandTableFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

json TenCards() { return json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }); }

TEST_F(HandTable, ASyncBuildsThePileWithTheLastIdOnTopAndOnlyItTakable)
{
    SyncTable(TenCards(), json::array({ 7, 20, 33 }));
    EXPECT_EQ(discard->StackIds(), (std::vector<int> { 7, 20, 33 }));
    ASSERT_TRUE(game->CanTakeFromDiscard());
    Step();
    EXPECT_TRUE(discard->TopCard()->IsDraggable());
    // Taking 33 uncovers 20, so a second request for 33 no longer names the top card and gets
    // null.
    Card* taken = discard->RemoveCardFromStack(33);
    ASSERT_NE(taken, nullptr);
    taken->Remove();
    EXPECT_EQ(discard->RemoveCardFromStack(33), nullptr) << "only the top card can be taken";
    EXPECT_FALSE(discard->TopCard()->IsDraggable()) << "the new top waits for the next state change";
}

TEST_F(HandTable, NoPileCardIsTakableOnTheOpponentsTurn)
{
    SyncTable(TenCards(), json::array({ 7, 20, 33 }), 29, 1);
    for (Card* card : PileCards())
        EXPECT_FALSE(card->IsDraggable()) << card->ToString();
}

TEST_F(HandTable, APileWithARepeatedIdIsAlwaysRebuilt)
{
    SyncTable(TenCards(), json::array({ 7, 20, 7 }));
    const Card* top = discard->TopCard();
    // The same ids arrive again, yet the top is another object and the message for a kept pile
    // does not appear.
    SyncTable(TenCards(), json::array({ 7, 20, 7 }));
    EXPECT_NE(discard->TopCard(), top);
    EXPECT_FALSE(Console().ContainsText("Discard is valid, please continue!"));
}

TEST_F(HandTable, AnOpponentsThrowLandsOnThePileAndGivesThePlayerTheTurn)
{
    SyncTable(TenCards(), json::array({ 40, 7 }), 29, 1);
    // The opponent must have drawn before a throw is accepted: this takes the stock from 29 to 28
    // and moves the state to EnemyThrow.
    game->PlayerTakeStack({ .StockCount = 28, .Pos = 1, .Hand = Ids(TenCards()) });
    ASSERT_EQ(game->State(), GameState::EnemyThrow);
    Receive(json { { "_c", "g_6" }, { "result", 0 }, { "pos", 1 }, { "cur_pos", 0 }, { "card_id", 11 }, { "cards_left", 28 },
        { "passable", json::array() } });
    // The state stays at EnemyThrowing while the card flies; the turn passes to the player only
    // when it has landed.
    EXPECT_EQ(game->State(), GameState::EnemyThrowing);
    Run(0.7);
    EXPECT_EQ(discard->StackIds(), (std::vector<int> { 40, 7, 11 }));
    EXPECT_EQ(game->State(), GameState::MyTurn);
    // The sorting order is the index from the bottom, so the third card has 2.
    EXPECT_EQ(discard->TopCard()->SortingOrderId(), 2);
}

TEST_F(HandTable, TheOpponentsDiscardTakeRemovesTheTopCardAndFliesItToTheirSeat)
{
    SyncTable(TenCards(), json::array({ 40, 7 }), 29, 1);
    Card* top = discard->TopCard();
    Receive(json { { "_c", "g_4" }, { "result", 0 }, { "pos", 1 }, { "card_id", 7 }, { "hand", TenCards() } });
    EXPECT_EQ(discard->StackIds(), (std::vector<int> { 40 }));
    // The handle turns false when the card is destroyed, while the raw pointer would dangle. It is
    // taken while the card still exists.
    engine::Handle<Card> flying(top);
    Run(0.5);
    EXPECT_FALSE(flying) << "destroyed once it reached the seat";
}

TEST_F(HandTable, ACardLandingOnATopCardOfTheSameIdIsDestroyed)
{
    SyncTable(TenCards(), json::array({ 40, 7 }));
    Card* copy = CardTemplate::Instantiate(nullptr, {});
    copy->SetData(CardData(7));
    engine::Handle<Card> landed(copy);
    // Raising the completion by hand lands the card without a flight. The pile keeps the 7 it has
    // and drops the newcomer.
    Card::OnThrowCompleted.Raise(copy, true);
    Step();
    EXPECT_FALSE(landed);
    EXPECT_EQ(discard->StackIds(), (std::vector<int> { 40, 7 }));
}

// The player's own discard still flies when the opponent's quick discard lands: the pile
// keeps the table's order, and the card the player may take is the table's top card.
TEST_F(HandTable, ADiscardThatLandsAfterTheOpponentsLaterOneGoesUnderIt)
{
    SyncTable(TenCards(), json::array({ 40, 12 }), 29, 1);
    engine::Handle<Card> ownDiscard(discard->RemoveCardFromStack(12));
    ASSERT_TRUE(ownDiscard);
    // Lifting 12 off the pile and announcing its throw puts it in the air as the player's own
    // discard, while the model still lists it below the card to come.
    Card::OnThrowStarted.Raise(ownDiscard.Get());
    game->PlayerTakeStack({ .StockCount = 28, .Pos = 1, .Hand = Ids(TenCards()) });
    Receive(json { { "_c", "g_6" }, { "result", 0 }, { "pos", 1 }, { "cur_pos", 0 }, { "card_id", 11 }, { "cards_left", 28 },
        { "passable", json::array() } });
    Run(0.7);
    ASSERT_EQ(game->State(), GameState::MyTurn);
    // By now 11 has landed on 40. Simply adding 12 on top would give 40, 11, 12, and the player
    // could take a card that is not the table's top one.
    Card::OnThrowCompleted.Raise(ownDiscard.Get(), true);
    Step();
    EXPECT_EQ(discard->StackIds(), (std::vector<int> { 40, 12, 11 }));
    EXPECT_EQ(discard->StackIds(), game->Discard());
    EXPECT_TRUE(discard->TopCard()->IsDraggable());
    EXPECT_FALSE(ownDiscard->IsDraggable());
    EXPECT_GT(discard->TopCard()->SortingOrderId(), ownDiscard->SortingOrderId()) << "the top card is drawn over it";
}

TEST_F(HandTable, AThrowOfTheLastStockCardClearsThePile)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23, 38 }), json::array({ 40, 7 }), 0);
    // With eleven cards held and no stock left, dragging the third card above the line throws it,
    // and the pile ends up empty instead of growing to three.
    DragThrough({ GripOf(hand->Cards()[2]), AboveTheLine() }, 8);
    Run(0.7);
    EXPECT_TRUE(discard->StackIds().empty());
}

// From the top down, each card 0.1 s after the one above it, the last ones at 1 s.
TEST_F(HandTable, AKnockCardScattersThePileFromTheTopDown)
{
    json pile = json::array();
    for (int id = 40; id < 52; ++id)
        pile.push_back(id);
    SyncTable(TenCards(), pile);
    const auto cards = PileCards();
    ASSERT_EQ(cards.size(), 12u);
    std::vector<engine::Vector3> before;
    for (Card* card : cards)
        before.push_back(engine::Transform::Of(card->Owner())->LocalPosition());
    // Index 0 is the bottom card and 11 the top one.
    const auto moved = [&](size_t index) { return engine::Transform::Of(cards[index]->Owner())->LocalPosition() != before[index]; };
    Card* knock = CardTemplate::Instantiate(world.discardContainer->Owner(), world.discardContainer->Position());
    knock->SetData(CardData(30));
    discard->DistributeCards(knock);
    EXPECT_EQ(knock->SortingOrderId(), 1000);
    // A card n places below the top starts after n * 0.1 s, but never later than 1 s. At 0.05 s
    // only index 11 has moved; at 0.95 s index 2 (0.9 s) has and index 1 (1.0 s) has not. At 1.05
    // s index 0 has moved too, though without the limit it would wait until 1.1 s.
    Run(0.05);
    EXPECT_TRUE(moved(11)) << "the top card at once";
    EXPECT_FALSE(moved(10));
    Run(0.9);
    EXPECT_TRUE(moved(2));
    EXPECT_FALSE(moved(1));
    EXPECT_FALSE(moved(0));
    Run(0.1);
    EXPECT_TRUE(moved(1)) << "the eleventh and twelfth from the top at 1 s";
    EXPECT_TRUE(moved(0));
}

// The table model holds the hand, the stock and the pile that registered with it only
// while their objects live.
TEST_F(HandTable, TheModelLetsGoOfTheHandAndPilesOnceTheyAreDestroyed)
{
    EXPECT_EQ(game->Hand(), hand);
    EXPECT_EQ(game->DiscardArea(), discard);
    ASSERT_NE(game->Deck(), nullptr);
    engine::Destroy(hand->Owner());
    engine::Destroy(discard->Owner());
    engine::Destroy(game->Deck()->Owner());
    // The lookups must give null straight after the destroy calls, before a frame has run, and
    // still do so afterwards.
    EXPECT_EQ(game->Hand(), nullptr);
    EXPECT_EQ(game->DiscardArea(), nullptr);
    EXPECT_EQ(game->Deck(), nullptr);
    Step();
    EXPECT_EQ(game->Hand(), nullptr);
}

}
}

// The hand's deal, its rebuild from a table sync, its sorting and the end of a hand.
#include "table/cards/Deck.h"
#include "table/cards/HandTableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qb::test {
namespace {

using json = nlohmann::json;

// Adds to the hand table a record of when the deal starts and completes. Both times stay at -1
// until their event comes.
class HandDeal : public HandTable {
protected:
    void SetUp() override
    {
        HandTable::SetUp();
        _events += Hand::OnDealingStarted.Subscribe([this] { startedAt = engine::Time::RealTime(); });
        _events += Hand::OnDealingCompleted.Subscribe([this] {
            completedAt = engine::Time::RealTime();
            // The order is copied inside the event, before later frames can sort the hand.
            orderAtCompletion = HandIds();
        });
    }

    double startedAt { -1 };
    double completedAt { -1 };
    std::vector<int> orderAtCompletion;
    engine::SubscriptionSet _events;
};

TEST_F(HandDeal, TenCardsFlyInOneByOneAndTheDealCompletesAtOnePointFiveSeconds)
{
    Receive(StartMessage(2, 0));
    game->CheckGameReady();
    ASSERT_TRUE(StepUntilState(GameState::DealingCards));
    // The state changes in the same frame as the deal-ready event, so this is the zero point for
    // the times below.
    const double dealReady = engine::Time::RealTime();
    EXPECT_NEAR(startedAt, dealReady, 1e-9) << "the deal starts with the deal-ready event";
    Run(0.01);
    EXPECT_EQ(hand->CardCount(), 1) << "the first card leaves at once";
    // Cards leave 0.15 s apart: one at 0.01 s, two at 0.16 s. Ten intervals of 0.15 s give the
    // completion at 1.5 s.
    Run(0.15);
    EXPECT_EQ(hand->CardCount(), 2);
    Run(1.4);
    ASSERT_GT(completedAt, 0);
    EXPECT_NEAR(completedAt - dealReady, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(orderAtCompletion, TableFixture::HandOfTen().get<std::vector<int>>()) << "dealt in the server's order";
    // Gives the last flight and any sorting time to settle before the cards are measured against
    // their slots.
    Run(1.0);
    EXPECT_FALSE(hand->IsDealing());
    ASSERT_EQ(hand->CardCount(), 10);
    for (int slot = 0; slot < 10; ++slot) {
        const Card* card = hand->Cards()[size_t(slot)];
        EXPECT_NEAR(PositionOf(card).x, SlotPoint(10, slot).x, 1e-3);
        // The transform reports angles from 0 to 360 while the fan can turn a card to a negative
        // one, so -10 has to be compared as 350.
        EXPECT_NEAR(engine::Transform::Of(card->Owner())->EulerAngles().z,
            std::fmod(hand->Fan().Rotation(10, slot).z + 360.0f, 360.0f), 1e-2);
        EXPECT_FALSE(card->IsFlipped());
    }
}

// The bot answers at once: its take of the open card and its discard reach the table while
// the player's cards still fly in. They wait for the deal, then the pile opens and the
// bot's moves follow it card by card.
TEST_F(HandDeal, TheOpponentsMovesDuringTheDealWaitForItAndFindTheOpenCard)
{
    Receive(StartMessage(2, 1));
    game->CheckGameReady();
    ASSERT_TRUE(StepUntilState(GameState::DealingCards));
    // The opponent takes the open card 40 and then throws 12, both while the player's cards are
    // still being dealt.
    Receive(json { { "_c", "g_4" }, { "result", 0 }, { "card_id", 40 }, { "pos", 1 }, { "hand", HandOfTen() } });
    Receive(json { { "_c", "g_6" }, { "result", 0 }, { "card_id", 12 }, { "pos", 1 }, { "cur_pos", 0 }, { "cards_left", 31 },
        { "passable", json::array() }, { "nc", 25 ^ GameManager::HashXor } });
    Run(0.5);
    EXPECT_EQ(game->State(), GameState::DealingCards) << "the moves wait";
    // The model still shows 40, so even the first of the two moves has not been applied.
    EXPECT_EQ(game->Discard(), std::vector<int32_t> { 40 });
    ASSERT_TRUE(StepUntilState(GameState::MyTurn));
    Run(1.0);
    auto shown = HandIds();
    auto model = ModelIds();
    // Both lists are sorted because the hand may show its cards in another order than the model
    // keeps them.
    std::ranges::sort(shown);
    std::ranges::sort(model);
    EXPECT_EQ(shown, model);
    // With 40 taken and 12 thrown, exactly one card is left; a move applied too early or lost
    // would leave 40 here or an empty pile.
    EXPECT_EQ(discard->StackIds(), std::vector<int> { 12 });
    EXPECT_EQ(game->Discard(), std::vector<int32_t> { 12 });
    EXPECT_FALSE(Console().Contains(engine::LogLevel::Error, "Invalid action"));
    EXPECT_FALSE(Console().Contains(engine::LogLevel::Error, "Couldn't remove card from stack"));
}

// A table that never gets to deal (its stock never reports ready) holds the server's moves
// back for ten seconds at most.
TEST_F(HandDeal, MovesWaitForAStalledDealTenSecondsAtMost)
{
    // CheckGameReady is not called, so the deal never begins and the pass that follows has nothing
    // to wait for but the time limit.
    Receive(StartMessage(2, 1));
    Receive(json { { "_c", "g_3" }, { "cur_pos", 1 }, { "passable", json::array({ 0 }) }, { "hand", HandOfTen() } });
    // At 9.5 s the message is still held back; at 10.5 s it has been applied.
    Run(9.5);
    EXPECT_EQ(game->State(), GameState::Starting);
    Run(1.0);
    EXPECT_EQ(game->State(), GameState::MyTurn) << "the pass is applied as it stands";
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "\"g_3\" is applied while they move"));
}

TEST_F(HandDeal, ASyncOfTheSameCardsInAnotherOrderKeepsTheObjects)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }));
    auto before = hand->Cards();
    // Sorting the pointers compares the two hands as sets of objects, whatever their order. Equal
    // sets mean that no card was made anew.
    std::sort(before.begin(), before.end());
    SyncTable(json::array({ 23, 8, 46, 33, 19, 4, 42, 29, 15, 0 }));
    auto after = hand->Cards();
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(Console().ContainsText("Hand is valid, please continue!"));
}

TEST_F(HandDeal, ASyncThatDiffersByOneCardRebuildsTheHandAtOnce)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }));
    // Card 15 is in both hands, so a different object for it shows that the whole hand was rebuilt
    // and not just the card that changed.
    const Card* kept = hand->FindCard(15);
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 24 }));
    EXPECT_NE(hand->FindCard(15), kept) << "every card object is made again";
    EXPECT_EQ(hand->FindCard(23), nullptr);
    ASSERT_NE(hand->FindCard(24), nullptr);
    EXPECT_EQ(hand->CardCount(), 10);
}

// The free search puts the melds first, then the deadwood in rank order; the melds that
// neighbours form carry their highlight number.
TEST_F(HandDeal, ASyncedHandIsSortedMeldsFirstAndHighlighted)
{
    // Hearts 2-3-4 (1, 2, 3), sevens of spades, diamonds and clubs (19, 32, 45), deadwood.
    SyncTable(json::array({ 45, 10, 2, 32, 25, 1, 19, 36, 3, 48 }));
    const auto ids = HandIds();
    ASSERT_EQ(ids.size(), 10u);
    // The six meld cards are compared as a set, because which of the two melds comes first is left
    // open.
    std::vector<int> melds(ids.begin(), ids.begin() + 6);
    std::sort(melds.begin(), melds.end());
    EXPECT_EQ(melds, (std::vector<int> { 1, 2, 3, 19, 32, 45 }));
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(hand->Cards()[size_t(i)]->GroupId(), 0) << "card " << ids[size_t(i)];
    // A group id of -1 marks a card that belongs to no meld.
    for (size_t i = 6; i < ids.size(); ++i)
        EXPECT_EQ(hand->Cards()[i]->GroupId(), -1);
    // The deadwood is 10, 25, 36 and 48, with remainders by 13 of 10, 12, 10 and 9. Card 48
    // therefore comes first and 25 last, while the two equal ranks between them may stand either
    // way.
    EXPECT_LT(CardData(ids[6]).Number(), CardData(ids[9]).Number()) << "deadwood by rank";
}

TEST_F(HandDeal, LookingUpACardThatIsNotHeldFindsNothing)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }));
    EXPECT_EQ(hand->FindCardsIndex(CardData(50)), -1);
    EXPECT_EQ(hand->FindCard(50), nullptr);
    EXPECT_EQ(hand->FindCardsIndex(CardData(hand->Cards()[4]->Id())), 4);
}

TEST_F(HandDeal, AResetRemovesTheCardsRightToLeftOneAFrame)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }));
    // Kept from before the reset: once two of the ten cards are gone, the last one left must be
    // the old index 7.
    const auto ids = HandIds();
    GameManager::OnGameReset.Raise();
    EXPECT_TRUE(hand->IsRemovingAll());
    EXPECT_EQ(hand->CardCount(), 9) << "the rightmost card goes at once";
    Step();
    EXPECT_EQ(hand->CardCount(), 8) << "then one a frame";
    EXPECT_EQ(HandIds().back(), ids[7]);
    // A second call during the removal is refused with a message, so two removals never work on
    // the same cards.
    hand->RemoveAll();
    EXPECT_TRUE(Console().ContainsText("Already removing all."));
    // Twelve frames are more than the eight remaining cards need.
    Step(12);
    EXPECT_EQ(hand->CardCount(), 0);
    EXPECT_FALSE(hand->IsRemovingAll());
    // On an empty hand the call must not switch the removing state on, since there would be no
    // card whose removal could end it.
    hand->RemoveAll();
    EXPECT_TRUE(Console().ContainsText("There is no tile to remove."));
    EXPECT_FALSE(hand->IsRemovingAll());
}

TEST_F(HandDeal, AHandThatEndsWithoutAClaimRemovesEveryCard)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }));
    game->NoCardsLeft();
    // Half a second is about thirty frames, ample for ten cards even at one a frame.
    Run(0.5);
    EXPECT_EQ(hand->CardCount(), 0);
}

TEST_F(HandDeal, TheOpponentsClaimCardStartsAtTheirSeatFromNothing)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 }), json::array({ 40, 7 }), 29, 1);
    std::vector<Card*> started;
    auto listening = Card::OnFinishingThrowStarted.Subscribe([&](Card* card, const Card::EndingRef&) { started.push_back(card); });
    auto ending = std::make_shared<EndingResponse>();
    // The position decides where the claim card comes from. The player does not hold 30, so a card
    // has to be made for the opponent's throw, and it must not end up in the player's hand.
    ending->Pos = 1;
    ending->Thrown = 30;
    game->Finish(ending);
    Step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.front()->Id(), 30);
    EXPECT_EQ(hand->FindCard(30), nullptr) << "the opponent's card is not the player's";
}

TEST_F(HandDeal, ThePlayersClaimCardIsThrownFromTheHand)
{
    SyncTable(json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23, 38 }));
    std::vector<Card*> started;
    auto listening = Card::OnFinishingThrowStarted.Subscribe([&](Card* card, const Card::EndingRef&) { started.push_back(card); });
    // Looked up before the hand ends, while the card is still held. The same pointer in the event
    // shows that the held card itself is thrown and not a copy.
    Card* claim = hand->FindCard(38);
    auto ending = std::make_shared<EndingResponse>();
    ending->Pos = 0;
    ending->Thrown = 38;
    game->Finish(ending);
    Step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.front(), claim);
}

}
}

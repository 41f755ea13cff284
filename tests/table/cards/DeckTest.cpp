/*
 * Drives a deck inside a complete table world on a stepped clock and checks how the stock is
 * built, dealt from, synced, drawn from and cleared. A test gets its stock either by raising the
 * game-started event, which lays cards over time, or by calling Sync, which puts them there at
 * once. It then raises game events or simulates presses and reads the result back. Card objects
 * and the deck's own count are checked separately, because a card in flight is an object without
 * being stock.
 */
#include "table/cards/CardsFixture.h"

#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/Time.h"
#include "engine/WorldText.h"
#include "support/UiInput.h"
#include "table/cards/Deck.h"
#include "table/cards/TableWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace qb::test {
namespace {

using nlohmann::json;

class DeckTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        Destroy(camera->Owner());   // the table brings its own
        world = BuildTableWorld();
        deck = world.deck;
        Step();
        // The subscription lives in a member so that it lasts as long as the test. Until the event
        // comes readyAt stays at -1, which no game time can equal.
        ready = Deck::OnDeckReady.Subscribe([this] { readyAt = engine::Time::GameTime(); });
    }

    // Builds the stock for a hand that leaves `inStock` cards after the deal.
    void StartHand(int inStock)
    {
        // The number has to be set before the event that starts the build. The deck then stacks 21
        // cards more than this, so 31 gives 52.
        game->SetCardsInDeck(inStock);
        start = engine::Time::GameTime();
        GameManager::OnGameStarted.Raise();
    }

    void RunTo(double seconds)
    {
        // The target is absolute, counted from the start mark, so successive calls name points on
        // one timeline and not durations. The tiny tolerance keeps rounding in the summed frame
        // times from adding an extra frame.
        while (engine::Time::GameTime() + 1e-9 < start + seconds)
            Step();
    }

    // Counts the direct children that carry a Card, including ones made only for a flight, so it
    // can exceed deck->Count().
    int CardObjects() const
    {
        auto* container = deck->CardContainer()->Owner();
        int count = 0;
        for (size_t i = 0; i < container->ChildCount(); ++i)
            count += container->Child(i)->GetComponent<Card>() != nullptr;
        return count;
    }

    std::string TopLabel() const
    {
        Card* top = deck->TopCard();
        auto* label = top ? top->Owner()->Find("Count") : nullptr;
        return label && label->ActiveSelf() ? label->GetComponent<engine::WorldText>()->GetText() : "";
    }

    // The player to move with ten cards: a stock take is allowed.
    void MyTurnWithTenCards()
    {
        CardIdList ten;
        for (int id = 0; id < 10; ++id)
            ten.push_back(id);
        // Hand and position go in before the state change, because entering the state is what
        // works out whether the top card may be taken.
        game->SetServerHand(ten);
        game->SetCurrentPos(game->Session().MyPosition);
        game->ChangeState(GameState::MyTurn);
    }

    TableWorld world;
    Deck* deck { nullptr };
    engine::Subscription ready;
    double readyAt { -1 };
    double start { 0 };
};

// One build case: the stock left after the deal, the cards stacked for it and the seconds until
// ready. For 31 that is 52 cards and 52 * 0.05 + 0.25 = 2.85 s.
struct StockBuild {
    int inStock;
    int cards;
    double readySeconds;
};

class DeckBuildTest : public DeckTest, public testing::WithParamInterface<StockBuild> {};

TEST_P(DeckBuildTest, OneCardEveryFiftyMillisecondsThenReadyAQuarterSecondLater)
{
    StartHand(GetParam().inStock);
    EXPECT_TRUE(world.root->Find("Deck Base")->ActiveSelf());
    RunTo(0.5 + 1e-3);
    EXPECT_NEAR(CardObjects(), 11, 1);   // cards at 0, 0.05, ... 0.5 s
    // Just before the ready time every card must lie there while the event is still due: for 52
    // cards this looks at 2.80 s, after the last card and inside the quarter-second pause.
    RunTo(GetParam().readySeconds - 0.05);
    EXPECT_EQ(readyAt, -1);
    EXPECT_EQ(CardObjects(), GetParam().cards);
    // The event can only come on a frame, so it may be up to one frame late.
    RunTo(GetParam().readySeconds + 1.0 / 60 + 1e-3);
    EXPECT_NEAR(readyAt - start, GetParam().readySeconds, 1.0 / 60 + 1e-6);
    EXPECT_EQ(TopLabel(), std::to_string(GetParam().cards));
    // Names count from zero, so the top of 52 cards is number 51.
    EXPECT_EQ(deck->TopCard()->Owner()->Name(), "DeckCard " + std::to_string(GetParam().cards - 1));
}

INSTANTIATE_TEST_SUITE_P(Cards, DeckBuildTest,
    testing::Values(StockBuild { 0, 21, 21 * 0.05 + 0.25 }, StockBuild { 31, 52, 52 * 0.05 + 0.25 },
        StockBuild { 33, 54, 54 * 0.05 + 0.25 }),
    [](const testing::TestParamInfo<StockBuild>& info) { return "Stock" + std::to_string(info.param.inStock); });

TEST_F(DeckTest, AStockDestroyedWhileBuildingStillSaysItIsReady)
{
    StartHand(31);
    engine::ManualClock().Advance(0.5);
    // At 0.5 s only about eleven of the 52 cards are down, so a ready event within the next two
    // frames cannot come from a finished build.
    Destroy(deck->Owner());
    Step(2);
    EXPECT_GE(readyAt, 0);
    EXPECT_EQ(game->Deck(), nullptr);
}

TEST_F(DeckTest, TheOpponentsTenCardsLeaveEveryHundredFiftyMillisecondsAndVanishAtTheSeat)
{
    StartHand(31);
    // Three seconds outlast the 2.85 s build. The start mark then moves, so the times below count
    // from the deal.
    engine::ManualClock().Advance(3);
    start = engine::Time::GameTime();
    GameManager::OnDealReady.Raise();
    RunTo(0.15 + 1e-3);
    EXPECT_EQ(deck->Count(), 51u);
    // The first card leaves at 0.15 s and the tenth at 1.5 s, which takes the stock from 52 to 42.
    // The last flight needs another 0.25 s.
    RunTo(0.15 + 0.15 * 9 + 1e-3);
    EXPECT_EQ(deck->Count(), 42u);
    RunTo(0.15 + 0.15 * 9 + 0.25 + 2.0 / 60);
    EXPECT_EQ(CardObjects(), 42);   // every flight landed and its card is gone
    EXPECT_EQ(TopLabel(), "42");
}

TEST_F(DeckTest, ADealFromAnEmptyStockStillShowsItsFlights)
{
    GameManager::OnDealReady.Raise();
    // At 0.2 s the first flight, begun at 0.15 s, is under way and the second is not due until 0.3
    // s. By 1.8 s the last one, begun at 1.5 s, has landed.
    engine::ManualClock().Advance(0.2);
    EXPECT_EQ(CardObjects(), 1);   // made for the flight, not stacked
    EXPECT_EQ(deck->Count(), 0u);
    engine::ManualClock().Advance(1.6);
    EXPECT_EQ(CardObjects(), 0);
}

TEST_F(DeckTest, ASyncRebuildsWhenLargerTrimsWhenSmallerAndLeavesAnEqualStock)
{
    deck->Sync(12);
    EXPECT_EQ(CardObjects(), 12);
    Step();
    deck->Sync(9);
    Step();
    EXPECT_EQ(CardObjects(), 9);
    EXPECT_EQ(deck->TopCard()->Owner()->Name(), "DeckCard 8");
    MyTurnWithTenCards();
    // Clearing the flag by hand while a take is allowed makes a refresh visible: had the equal
    // sync worked the status out again, the flag would be back to true.
    deck->TopCard()->SetIsDraggable(false);
    deck->Sync(9);
    EXPECT_TRUE(Console().ContainsText("Stack is valid, continue!"));
    EXPECT_FALSE(deck->TopCard()->IsDraggable());   // the take status was not refreshed
}

TEST_F(DeckTest, OnlyTheTopCardCanBeTakenAndOnlyOnThePlayersTurn)
{
    deck->Sync(5);
    Step();
    game->SetCurrentPos(game->Session().OpponentPosition());
    game->ChangeState(GameState::EnemyTurn);
    EXPECT_FALSE(deck->TopCard()->IsDraggable());
    MyTurnWithTenCards();
    EXPECT_TRUE(deck->TopCard()->IsDraggable());
    game->SetServerHand({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    game->ChangeState(GameState::MyTurn);
    EXPECT_FALSE(deck->TopCard()->IsDraggable());   // holding eleven: no take
}

TEST_F(DeckTest, ThePlayersTakePopsTheTopCardInsideThePress)
{
    deck->Sync(5);
    Step();
    MyTurnWithTenCards();
    Step();
    Card* top = deck->TopCard();
    size_t countAtDragStart = 0;
    // Samples the count at the moment the drag begins. Four of five shows that the card has left
    // the stock by then and not on release.
    auto started = Card::DragStarted.Subscribe([&](Card*) { countAtDragStart = deck->Count(); });
    qb::test::PressAtWorld(top->GetTransform()->Position());
    EXPECT_TRUE(top->IsDragging());
    EXPECT_EQ(countAtDragStart, 4u);
    EXPECT_NE(deck->TopCard(), top);
    qb::test::ReleaseAtWorld(top->GetTransform()->Position());

    Card::OnTakenFromDeck.Raise(top);   // no longer the top card
    EXPECT_TRUE(Console().ContainsText("There may be a problem here!"));
    EXPECT_EQ(deck->Count(), 4u);
}

TEST_F(DeckTest, TheOpponentsTakeDestroysTheTopAtOnceAndFliesACopy)
{
    deck->Sync(5);
    Step();
    // The first event takes the top card off the stock and the second reports the action that the
    // flying copy shows. The copy hangs outside the card container, so four objects are counted
    // there.
    GameManager::OnCardRemovedFromDeck.Raise();
    GameManager::OnPlayerActed.Raise(GameAction::TakeDeck, true, std::nullopt);
    Step();
    EXPECT_EQ(CardObjects(), 4);
    EXPECT_NE(world.root->Find("TakenCard"), nullptr);
    engine::ManualClock().Advance(0.45);
    EXPECT_EQ(world.root->Find("TakenCard"), nullptr);
}

TEST_F(DeckTest, TheEndOfAHandClearsTheStockAndHidesItsBase)
{
    StartHand(0);
    // Twenty-one cards are ready after 21 * 0.05 + 0.25 = 1.3 s, so the hand ends with a complete
    // stock.
    engine::ManualClock().Advance(1.5);
    GameManager::OnGameFinished.Raise(std::make_shared<EndingResponse>());
    Step();
    EXPECT_EQ(CardObjects(), 0);
    EXPECT_FALSE(world.root->Find("Deck Base")->ActiveSelf());
    GameManager::OnCardRemovedFromDeck.Raise();
    EXPECT_TRUE(Console().ContainsText("Exception at removing from top."));
}

}
}

/*
 * Plays the tutorial by feeding GameManager made-up table events in a fixed order. Each Execute
 * method announces its step with Started and makes the move; the step is closed later by Ended and
 * IncrementProgress, which bring the tutorial to the next one. Passing and throwing close their
 * steps after timed waits, while draws close when the player drops the drawn card, sorts when
 * sorting finishes and gin when the post-game animation completes. The remembered cards and the
 * cancellation source are the shared state, and CancelMoves clears both.
 */
#include "table/screen/TutorialGame.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "table/cards/Card.h"
#include "table/cards/Hand.h"
#include "table/model/EndingRequestData.h"
#include "table/model/EndingResponse.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"
#include "table/screen/PostGamePanel.h"

#include <algorithm>

namespace qb {

namespace {

TutorialManager* Tutorial() { return TutorialManager::Instance(); }

// True only while the tutorial runs and stands at this step. A true result also means the manager
// exists, which is why later code uses Tutorial() unchecked after it.
bool AtStep(int32_t step)
{
    auto* tutorial = Tutorial();
    return tutorial && tutorial->InTutorialMode() && tutorial->CurrentTutorialStep() == step;
}

// Works on its own copy, so the server hand stays as it was. Only the first match goes, and an id
// not in the hand changes nothing: {7, 8, 9} without 8 gives {7, 9}, without -1 it stays {7, 8,
// 9}.
CardIdList WithoutCard(CardIdList hand, int32_t cardId)
{
    const auto found = std::find(hand.begin(), hand.end(), cardId);
    if (found != hand.end())
        hand.erase(found);
    return hand;
}

// The opponent's side of the tutorial's gin, fixed: two melds and 23 points of deadwood.
void FillOpponentSide(EndingResponse& result)
{
    // These are card ids, as in the rest of the result, not point values; the three deadwood ids
    // are not meant to add up to the 23 points.
    result.OpponentGroups = { CardGroup { 0, { 7, 8, 9 } }, CardGroup { 1, { 46, 47, 48, 49 } } };
    result.OpponentDeadwood = { 16, 21, 12 };
}

}

// Registers as the manager's script before subscribing, so the flow that starts when dealing
// completes already has something to carry out its steps.
void TutorialGame::OnEnable()
{
    if (auto* tutorial = Tutorial())
        tutorial->SetScript(this);
    _subscriptions += Hand::OnDealingCompleted.Subscribe([] {
        if (auto* tutorial = Tutorial())
            tutorial->StartTutorialFlow();
    });
    _subscriptions += Card::OnTakenFromDeck.Subscribe([this](Card* card) {
        // The card is remembered only at its own step; draws at other times must not close a step
        // when they are dropped.
        if (AtStep(TutorialStep::TakeStack))
            _takeStackStepCard = card;
    });
    _subscriptions += Card::OnTakenFromDiscard.Subscribe([this](Card* card) {
        if (AtStep(TutorialStep::TakeDiscard))
            _takeDiscardStepCard = card;
    });
    _subscriptions += Card::DragEnded.Subscribe([this](Card* card) { OnDragEnded(card); });
    _subscriptions += SortingHelper::SortFinished.Subscribe(
        [this](const std::vector<SortedGroup>&, const std::vector<CardData>&) { OnSortFinished(); });
    _subscriptions += PostGamePanel::OnAnimationComplete.Subscribe([this] { OnPostGameComplete(); });
}

void TutorialGame::OnDisable()
{
    _subscriptions.Reset();
    CancelMoves();
    // The manager must not keep a pointer to a component that no longer answers.
    if (auto* tutorial = Tutorial())
        tutorial->SetScript(nullptr);
}

void TutorialGame::CancelMoves()
{
    _moves.Cancel();
    // A cancelled source stays cancelled, so a fresh one is needed; otherwise the waits of the
    // next run would end at once.
    _moves = engine::CancellationTokenSource {};
    _takeStackStepCard.Reset();
    _takeDiscardStepCard.Reset();
}

void TutorialGame::Started(int32_t step) { TutorialManager::OnGameExecutionStarted.Raise(step); }

void TutorialGame::Ended(int32_t step) { TutorialManager::OnGameExecutionEnded.Raise(step); }

// ---------------------------------------------------------------- the moves

void TutorialGame::ExecutePassStep() { auto moves = PassMoves(_moves.Token()); }

// The player's pass goes out at once, the opponent's after 4 and the step closes 1 later, 5 in
// all. Cancelling during either wait skips both Ended and the progress.
engine::Task<> TutorialGame::PassMoves(engine::CancellationToken token)
{
    Started(TutorialStep::Pass);
    try {
        // Passable names who may pass next: the opponent after the player's pass, nobody after the
        // opponent's.
        if (auto* game = GameManager::Instance())
            game->PlayerPassed({ .Passer = TutorialManager::PlayerPosition, .Passable = { TutorialManager::EnemyPosition }, .Hand = game->ServerHand() });
        co_await engine::Delay(PassWait, token);
        if (auto* game = GameManager::Instance()) {
            // Fixes the next stock card before the player can draw, so the card drawn is the one
            // ExecuteTakeStackStep reports.
            game->SetNextInStack(TutorialManager::CardIdTakeFromStack);
            game->PlayerPassed({ .Passer = TutorialManager::EnemyPosition, .Passable = {}, .Hand = game->ServerHand() });
        }
        co_await engine::Delay(AfterPassWait, token);
    } catch (const engine::OperationCanceled&) {
        engine::Debug::Log("The tutorial was left; the opponent's pass is dropped");
        co_return;
    }
    Ended(TutorialStep::Pass);
    if (auto* tutorial = Tutorial())
        tutorial->IncrementProgress();
}

void TutorialGame::ExecuteTakeStackStep()
{
    Started(TutorialStep::TakeStack);
    auto* game = GameManager::Instance();
    if (!game)
        return;
    // The event carries the hand as it is after the draw, and a stock one smaller: with 31 in the
    // deck it reports 30. The step stays open until OnDragEnded sees the card dropped.
    CardIdList hand = game->ServerHand();
    hand.push_back(TutorialManager::CardIdTakeFromStack);
    game->PlayerTakeStack({ .Card = TutorialManager::CardIdTakeFromStack, .StockCount = game->CardsInDeck() - 1,
        .Pos = TutorialManager::PlayerPosition, .Hand = hand });
}

void TutorialGame::ExecuteThrowAfterSortStep(Card* card)
{
    // Only the id goes into the coroutine, so no Card pointer has to survive its waits. A missing
    // card becomes -1, which removes nothing from the hand.
    const int32_t cardId = card ? card->Id() : -1;
    auto moves = ThrowMoves(cardId, _moves.Token());
}

engine::Task<> TutorialGame::ThrowMoves(int32_t cardId, engine::CancellationToken token)
{
    Started(TutorialStep::ThrowHighestAfterSort);
    try {
        auto* game = GameManager::Instance();
        if (!game)
            co_return;
        const CardIdList hand = WithoutCard(game->ServerHand(), cardId);
        const Throw playerThrow { .Card = cardId, .Pos = TutorialManager::PlayerPosition, .NextPos = TutorialManager::EnemyPosition,
            .StockCount = game->CardsInDeck(), .Hand = hand };
        // A throw leaves the stock alone, the opponent's draw takes one, and the opponent's throw
        // repeats that count: with 30 in the deck the three events report 30, 29 and 29. All three
        // carry the player's hand without the thrown card, even those that are the opponent's
        // moves.
        game->PlayerThrown(playerThrow);
        co_await engine::Delay(OpponentDrawWait, token);
        // Looked up again after each wait, since the manager may have gone in the meantime.
        game = GameManager::Instance();
        if (!game)
            co_return;
        const int32_t left = game->CardsInDeck() - 1;
        // No card is named for the opponent's draw; the field keeps its default.
        game->PlayerTakeStack({ .StockCount = left, .Pos = TutorialManager::EnemyPosition, .Hand = hand });
        co_await engine::Delay(OpponentThrowWait, token);
        if ((game = GameManager::Instance()))
            game->PlayerThrown({ .Card = TutorialManager::CardIdEnemyThrowForTakingDiscard, .Pos = TutorialManager::EnemyPosition,
                .NextPos = TutorialManager::PlayerPosition, .StockCount = left, .Hand = hand });
    } catch (const engine::OperationCanceled&) {
        engine::Debug::Log("The tutorial was left; the opponent's draw and throw are dropped");
        co_return;
    }
    Ended(TutorialStep::ThrowHighestAfterSort);
    if (auto* tutorial = Tutorial())
        tutorial->IncrementProgress();
}

void TutorialGame::ExecuteTakeDiscardStep(Card* card)
{
    Started(TutorialStep::TakeDiscard);
    auto* game = GameManager::Instance();
    if (!game || !card)
        return;
    // No stock count is given, since taking from the discard pile does not change the stock. As
    // with the stock draw, OnDragEnded closes the step.
    CardIdList hand = game->ServerHand();
    hand.push_back(card->Id());
    game->PlayerTakeDiscard({ .Card = card->Id(), .Pos = TutorialManager::PlayerPosition, .Hand = hand });
}

// The result always names the player as the winner, 48 to 0 for a pot of 2000; only the
// melds, the deadwood and the thrown card come from the claim. The seat takes the result's
// points after the reveal and the post-game summary shows its score, so both are the 48
// the reveal counts.
void TutorialGame::ExecuteGin(const EndingRequestData& claim)
{
    Started(TutorialStep::Gin);
    auto* game = GameManager::Instance();
    if (!game)
        return;
    auto result = std::make_shared<EndingResponse>();
    result->Pos = TutorialManager::PlayerPosition;
    for (const auto& group : claim.Groups)
        result->Groups.push_back(CardGroup::FromSortedGroup(group));
    // The thrown card may still be listed among the claim's deadwood; it is reported as Thrown and
    // must not appear twice. Deadwood {5} with 5 thrown gives an empty list.
    for (const auto& card : claim.DeadwoodCards)
        if (card.Id() != claim.Thrown)
            result->Deadwood.push_back(card.Id());
    FillOpponentSide(*result);
    result->Thrown = claim.Thrown;
    result->IsGin = true;
    result->AddResults = std::vector<DeadwoodAddResult> {};
    result->IsCompleted = true;
    // Has to hold a value before the two lines below write through it.
    result->WinSummaryData = WinSummaryData {};
    (*result->WinSummaryData)[TutorialManager::PlayerPosition] = 1;
    (*result->WinSummaryData)[TutorialManager::EnemyPosition] = 0;
    if (auto* user = UserManager::Instance())
        result->WinnerPlId = user->ProfileId;
    result->TotalPot = TutorialPot;
    result->ScoreGap = TutorialScore;
    result->PointsWon = TutorialScore;
    result->MyPoints = TutorialScore;
    result->OpponentsPoints = 0;
    result->PotMultiplier = 1;
    // The model's players get the same points as the result, before Finish, so anything that reads
    // scores from the session while the game ends agrees with it.
    if (auto me = game->Me())
        me->Points = TutorialScore;
    if (auto opponent = game->Opponent())
        opponent->Points = 0;
    game->Finish(result);
}

void TutorialGame::ExecuteEndGame()
{
    Started(TutorialStep::GameEnded);
    // Here progress moves first and Ended follows, the reverse of the other steps, so listeners to
    // Ended find the tutorial already past this step.
    if (auto* tutorial = Tutorial())
        tutorial->IncrementProgress();
    Ended(TutorialStep::GameEnded);
}

// ---------------------------------------------------------------- the table's notices

void TutorialGame::OnDragEnded(Card* card)
{
    auto* tutorial = Tutorial();
    if (!card || !tutorial)
        return;
    // The null check above matters here: without it, a null card would match an empty handle and
    // close a step that is not open.
    if (card == _takeStackStepCard.Get()) {
        engine::Debug::Log("OnDragEnded in take stack card");
        Ended(TutorialStep::TakeStack);
        tutorial->IncrementProgress();
        // Forgotten once counted, so dragging the same card again does not advance the tutorial a
        // second time.
        _takeStackStepCard.Reset();
    } else if (card == _takeDiscardStepCard.Get()) {
        engine::Debug::Log("OnDragEnded in take discard card");
        Ended(TutorialStep::TakeDiscard);
        tutorial->IncrementProgress();
        _takeDiscardStepCard.Reset();
    }
}

void TutorialGame::OnSortFinished()
{
    for (int32_t step : { TutorialStep::SortAfterStack, TutorialStep::SortAfterDiscard })
        if (AtStep(step)) {
            Started(step);
            Ended(step);
            Tutorial()->IncrementProgress();
            // Leaves after one match. Progress has just moved the step on, and going round again
            // could count the same sort for the second sorting step.
            return;
        }
}

void TutorialGame::OnPostGameComplete()
{
    // The panel reports its animation for ordinary games too; only the one after the tutorial's
    // gin closes a step.
    if (!AtStep(TutorialStep::Gin))
        return;
    Ended(TutorialStep::Gin);
    Tutorial()->IncrementProgress();
}

}

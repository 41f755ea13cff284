#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "table/model/TutorialScript.h"

#include <cstdint>

namespace qb {

class Card;

// The tutorial's scripted hand: it answers each of the player's moves with the table's
// own handlers, as a server's replies would, plays the opponent's moves after fixed
// waits and moves the tutorial on to the next step. Its waits are bound to one
// cancellation source, so leaving the tutorial drops every move still to come.
class TutorialGame final : public engine::Component, public TutorialScript {
public:
    static constexpr double PassWait = 4;
    static constexpr double AfterPassWait = 1;
    static constexpr double OpponentDrawWait = 2;
    static constexpr double OpponentThrowWait = 2;
    static constexpr int32_t OpponentDeadwoodPoints = 23;
    static constexpr int32_t TutorialScore = 48;
    static constexpr int64_t TutorialPot = 2000;

    void ExecutePassStep() override;
    void ExecuteTakeStackStep() override;
    void ExecuteThrowAfterSortStep(Card* card) override;
    void ExecuteTakeDiscardStep(Card* card) override;
    void ExecuteGin(const EndingRequestData& claim) override;
    void ExecuteEndGame() override;
    void CancelMoves() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> PassMoves(engine::CancellationToken token);
    engine::Task<> ThrowMoves(int32_t cardId, engine::CancellationToken token);
    void OnDragEnded(Card* card);
    void OnSortFinished();
    void OnPostGameComplete();
    static void Started(int32_t step);
    static void Ended(int32_t step);

    engine::CancellationTokenSource _moves;
    engine::Handle<Card> _takeStackStepCard;
    engine::Handle<Card> _takeDiscardStepCard;
    engine::SubscriptionSet _subscriptions;
};

}

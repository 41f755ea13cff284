#pragma once

namespace qb {

class Card;
struct EndingRequestData;

// The routines of the tutorial script that answer the player's moves. The script
// registers itself with TutorialManager; the manager decides whether a move counts.
class TutorialScript {
public:
    virtual ~TutorialScript() = default;
    virtual void ExecutePassStep() = 0;
    virtual void ExecuteTakeStackStep() = 0;
    virtual void ExecuteThrowAfterSortStep(Card* card) = 0;
    virtual void ExecuteTakeDiscardStep(Card* card) = 0;
    virtual void ExecuteGin(const EndingRequestData& claim) = 0;
    virtual void ExecuteEndGame() = 0;
    // Drops the moves still waiting to be played; the player has left the tutorial.
    virtual void CancelMoves() = 0;
};

}

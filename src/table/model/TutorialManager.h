#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "table/model/TutorialStep.h"

#include <cstdint>

namespace qb {

class Card;
struct EndingRequestData;
class TutorialScript;

// Whether the scripted tutorial hand runs, the step it has reached, the gates with
// which it narrows the table's own move tests, and the entry points through which
// the table hands the player's moves to the script instead of the server.
class TutorialManager final : public MonoSingleton<TutorialManager> {
public:
    static constexpr int32_t MaxTutorialStep = 8;
    static constexpr int32_t PlayerPosition = 0;
    static constexpr int32_t EnemyPosition = 1;
    static constexpr int32_t CardIdTakeFromStack = 31;
    static constexpr int32_t CardIdEnemyThrowForTakingDiscard = 34;

    static inline engine::Event<int32_t> OnTutorialStepStarted;
    static inline engine::Event<int32_t> OnTutorialStepCompleted;
    static inline engine::Event<int32_t> OnGameExecutionStarted;
    static inline engine::Event<int32_t> OnGameExecutionEnded;
    static inline engine::Event<> OnTutorialFinished;
    static inline engine::Event<> OnCanPassUpdated;
    static inline engine::Event<> OnCurrentTutorialStepUpdated;
    static inline engine::Event<> OnTutorialModeChanged;

    bool InTutorialMode() const { return _inTutorialMode; }
    void SetInTutorialMode(bool value);
    int32_t CurrentTutorialStep() const { return _currentTutorialStep; }
    void SetCurrentTutorialStep(int32_t step);
    bool CanPass() const { return _canPass; }
    void SetCanPass(bool value);
    bool JoinFirstSaloonAfterTutorial { false };
    bool JoinFirstTableAfterTutorial { false };

    bool CanTakeFromDeck() const { return _currentTutorialStep != TutorialStep::TakeDiscard; }
    bool CanTakeFromDiscard() const { return _currentTutorialStep != TutorialStep::Pass; }
    bool IsTutorialCompletedBefore() const;

    // Enters tutorial mode; the table model then sets up the tutorial table.
    void StartTutorial() { SetInTutorialMode(true); }
    // Step 0, the introduction; the tutorial screen calls it once it is up.
    void StartIntro();
    // Step 1, when the tutorial's cards are dealt; nothing outside tutorial mode.
    void StartTutorialFlow();
    // The current step is done: the next one starts, or the tutorial finishes after the last.
    void IncrementProgress();
    // Leaves tutorial mode, stores the tutorial as completed and drops the scripted moves
    // still waiting, so none of them reaches the table after the player has left.
    void ExitTutorial();

    // The player's moves in tutorial mode; each acts only at its own step.
    void ActPass();
    void ActTakeFromStack();
    void ActThrowCard(Card* card);
    void ActTakeFromDiscard(Card* card);
    void ActGin(const EndingRequestData& claim);
    void ActEndGame();

    // The script registers itself here when it starts.
    void SetScript(TutorialScript* script) { _script = script; }

private:
    void TutorialFinished();
    bool AtStep(int32_t step) const { return _script && _currentTutorialStep == step; }

    bool _inTutorialMode { false };
    int32_t _currentTutorialStep { 0 };
    bool _canPass { false };
    TutorialScript* _script { nullptr };
};

}

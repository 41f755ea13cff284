/*
 * Keeps the tutorial's mode, step and pass permission, and raises an event after each change so
 * that listeners read the new value. IncrementProgress drives the sequence, while the Act methods
 * forward a move to the registered script only at the matching step.
 */
#include "table/model/TutorialManager.h"

#include "engine/Debug.h"
#include "foundation/StorageManager.h"
#include "table/model/TutorialScript.h"

namespace qb {

void TutorialManager::SetInTutorialMode(bool value)
{
    _inTutorialMode = value;
    OnTutorialModeChanged.Raise();
}

void TutorialManager::SetCurrentTutorialStep(int32_t step)
{
    _currentTutorialStep = step;
    OnCurrentTutorialStepUpdated.Raise();
}

void TutorialManager::SetCanPass(bool value)
{
    _canPass = value;
    OnCanPassUpdated.Raise();
}

bool TutorialManager::IsTutorialCompletedBefore() const
{
    auto* storage = StorageManager::Instance();
    return storage && storage->IsTutorialCompleted();
}

void TutorialManager::StartIntro()
{
    engine::Debug::Log("Starting intro");
    SetCurrentTutorialStep(TutorialStep::Intro);
    OnTutorialStepStarted.Raise(TutorialStep::Intro);
}

void TutorialManager::StartTutorialFlow()
{
    if (!_inTutorialMode)
        return;
    engine::Debug::Log("Starting tutorial flow");
    SetCurrentTutorialStep(TutorialStep::Pass);
    OnTutorialStepStarted.Raise(TutorialStep::Pass);
}

void TutorialManager::IncrementProgress()
{
    // Copied first, so a listener that changes the step cannot alter which one follows. Finishing
    // step 8 sets 9, which is past MaxTutorialStep and ends the tutorial instead of starting a
    // step.
    const int32_t finished = _currentTutorialStep;
    OnTutorialStepCompleted.Raise(finished);
    SetCurrentTutorialStep(finished + 1);
    if (_currentTutorialStep > MaxTutorialStep)
        TutorialFinished();
    else
        OnTutorialStepStarted.Raise(_currentTutorialStep);
}

void TutorialManager::TutorialFinished()
{
    // Set before the events below, so their listeners already see it.
    JoinFirstSaloonAfterTutorial = true;
    SetInTutorialMode(false);
    OnTutorialFinished.Raise();
}

void TutorialManager::ExitTutorial()
{
    SetInTutorialMode(false);
    if (auto* storage = StorageManager::Instance())
        storage->CompleteTutorial();
    // Leaving is possible before a script has registered, hence the check.
    if (_script)
        _script->CancelMoves();
}

void TutorialManager::ActPass()
{
    // AtStep also tests that a script is registered, so the pointer can be used without another
    // check. The other Act methods rely on the same test.
    if (AtStep(TutorialStep::Pass))
        _script->ExecutePassStep();
}

void TutorialManager::ActTakeFromStack()
{
    if (AtStep(TutorialStep::TakeStack))
        _script->ExecuteTakeStackStep();
}

void TutorialManager::ActThrowCard(Card* card)
{
    if (AtStep(TutorialStep::ThrowHighestAfterSort))
        _script->ExecuteThrowAfterSortStep(card);
}

void TutorialManager::ActTakeFromDiscard(Card* card)
{
    if (AtStep(TutorialStep::TakeDiscard))
        _script->ExecuteTakeDiscardStep(card);
}

void TutorialManager::ActGin(const EndingRequestData& claim)
{
    if (AtStep(TutorialStep::Gin))
        _script->ExecuteGin(claim);
}

void TutorialManager::ActEndGame()
{
    if (AtStep(TutorialStep::GameEnded))
        _script->ExecuteEndGame();
}

}

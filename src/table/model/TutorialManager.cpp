#include "table/model/TutorialManager.h"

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

void TutorialManager::ExitTutorial()
{
    SetInTutorialMode(false);
    if (auto* storage = StorageManager::Instance())
        storage->CompleteTutorial();
}

void TutorialManager::ActPass()
{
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

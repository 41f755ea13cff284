#include "ui/HideInTutorial.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace qb {

void HideInTutorial::WhenAwake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void HideInTutorial::WhenAddedToScene()
{
    if (!_canvasGroup)
        return;
    bool inTutorial = InTutorialModeProvider && InTutorialModeProvider();
    _canvasGroup->SetAlpha(inTutorial ? 0 : 1);
}

}

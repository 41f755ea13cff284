#include "ui/HideInTutorial.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/TutorialMode.h"

namespace qb {

void HideInTutorial::WhenAwake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void HideInTutorial::WhenAddedToScene()
{
    if (!_canvasGroup)
        return;
    _canvasGroup->SetAlpha(TutorialModeSeam->InTutorialMode() ? 0 : 1);
}

}

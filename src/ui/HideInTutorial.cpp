/*
 * Sets a canvas group's alpha and tap blocking from the tutorial state at each activation.
 */
#include "ui/HideInTutorial.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/TutorialMode.h"

namespace qb {

void HideInTutorial::WhenAwake()
{
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    // Read before WhenAddedToScene first overwrites it, so a group that let taps through still
    // does when shown.
    if (_canvasGroup)
        _blocksRaycasts = _canvasGroup->BlocksRaycasts();
}

void HideInTutorial::WhenAddedToScene()
{
    if (!_canvasGroup)
        return;
    const bool hidden = TutorialModeSeam->InTutorialMode();
    _canvasGroup->SetAlpha(hidden ? 0 : 1);
    _canvasGroup->SetBlocksRaycasts(!hidden && _blocksRaycasts);
}

}

/*
 * Asks the player to confirm leaving and carries the choice out. The tutorial and a real game
 * differ in both the warning text and the way out, and the mode is asked for afresh at each step
 * instead of being remembered. Either answer ends in Close.
 */
#include "table/screen/TableLeavePrompt.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "ui/PanelAnimation.h"

#include <string>

namespace qb {

namespace {

bool InTutorialMode()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

}

void TableLeavePrompt::WhenAwake() { _panelAnimation = GetComponent<PanelAnimation>(); }

void TableLeavePrompt::WhenEnabled()
{
    if (buttonLeave)
        _subscriptions += buttonLeave->OnClick.Subscribe([this] { OnClickLeave(); });
    if (buttonStay)
        _subscriptions += buttonStay->OnClick.Subscribe([this] { Close(); });
}

void TableLeavePrompt::WhenAddedToScene()
{
    if (!InTutorialMode())
        WritePenalty();
}

// The text is written before the object is activated, so the prompt never appears with the wording
// of an earlier showing. The penalty is read again each time because it can differ from the last
// one.
void TableLeavePrompt::Show()
{
    if (InTutorialMode()) {
        if (textWarning)
            textWarning->SetText(LeaveTutorialMessage);
    } else {
        WritePenalty();
    }
    Owner()->SetActive(true);
}

void TableLeavePrompt::WritePenalty()
{
    auto* game = GameManager::Instance();
    if (textWarning && game)
        textWarning->SetText(engine::Localization::Get("Table.LeavePrompt.Description", { std::to_string(game->LeavePenalty()) }));
}

// Without a GameManager in tutorial mode nothing is left, but the prompt still closes.
void TableLeavePrompt::OnClickLeave()
{
    if (InTutorialMode()) {
        if (auto* game = GameManager::Instance())
            game->LeaveTutorial();
    } else {
        TableServices::Leave();
    }
    Close();
}

// The panel's animation does the hiding when there is one; otherwise the object is switched off
// directly.
void TableLeavePrompt::Close()
{
    if (_panelAnimation)
        _panelAnimation->Hide(0).Forget("TableLeavePrompt.Close");
    else
        Owner()->SetActive(false);
}

}

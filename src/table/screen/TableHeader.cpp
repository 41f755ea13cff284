/*
 * Fills the header texts from the current game session and opens the menu and help popups on a
 * click. The subscriptions last from enable to disable, and each table sync fills the texts again.
 */
#include "table/screen/TableHeader.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "table/screen/PointGapHelp.h"
#include "table/screen/TableMenu.h"

#include <string>

namespace qb {

void TableHeader::WhenEnabled()
{
    if (buttonMenu)
        _subscriptions += buttonMenu->OnClick.Subscribe([this] {
            if (tableMenu)
                tableMenu->Show();
        });
    if (buttonHelpPointGap)
        _subscriptions += buttonHelpPointGap->OnClick.Subscribe([this] {
            if (pointGapPopup)
                pointGapPopup->Show();
        });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) { FillSettings(); });
    _subscriptions += TutorialManager::OnTutorialModeChanged.Subscribe([this] {
        auto* tutorial = TutorialManager::Instance();
        Owner()->SetActive(!(tutorial && tutorial->InTutorialMode()));
    });
    // Syncs that came while the header was disabled were not heard, so the texts are brought up to
    // date here.
    FillSettings();
}

// Without a game the old texts stay. A target score of 100 reads "100pts"; a text that is not set
// is skipped.
void TableHeader::FillSettings()
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    if (textGameCost)
        textGameCost->SetText(Helpers::ToCurrencyWithM(game->Session().GameCost));
    if (textTargetScore)
        textTargetScore->SetText(std::to_string(game->Session().TargetScore) + "pts");
    if (textPointGapMultiplier)
        textPointGapMultiplier->SetText(std::to_string(game->Session().CurrentPointGapMultiplier));
}

}

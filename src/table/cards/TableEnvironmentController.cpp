/*
 * Switches the saloon decorations and the joker mark to match the current table, and does so again
 * after each saloon join and table sync while enabled.
 */
#include "table/cards/TableEnvironmentController.h"

#include "engine/GameObject.h"
#include "table/cards/TableSaloon.h"
#include "table/model/GameManager.h"

namespace qb {

void TableEnvironmentController::WhenEnabled()
{
    _subscriptions += TableSaloonSeam->WhenSaloonJoined([this] { Refresh(); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards&) { Refresh(); });
}

void TableEnvironmentController::Refresh()
{
    // With no known saloon the decorations keep their last state; id 3 shows only index 2.
    if (auto saloon = TableSaloonSeam->CurrentSaloonId())
        for (size_t i = 0; i < saloonGraphics.size(); ++i)
            if (saloonGraphics[i])
                saloonGraphics[i]->SetActive(int32_t(i) + 1 == *saloon);
    auto* game = GameManager::Instance();
    if (jokerIcon)
        jokerIcon->SetActive(game && game->HasJokers());
}

}

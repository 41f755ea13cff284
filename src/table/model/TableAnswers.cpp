#include "table/model/TableAnswers.h"

#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"

namespace qb {

bool TableTutorialMode::InTutorialMode() const
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

// The table model drops its delayed table messages on its own reset.
void TableModelReset::ResetTableModel()
{
    if (auto* game = GameManager::Instance())
        game->Reset();
}

}

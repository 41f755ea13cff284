#include "table/model/TableAnswers.h"

#include "table/model/TutorialManager.h"

namespace qb {

bool TableTutorialMode::InTutorialMode() const
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

}

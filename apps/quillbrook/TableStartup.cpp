#include "TableStartup.h"

#include "foundation/SystemsTemplate.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"

namespace qb {

void AddTableToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<ActionDispatcher>();
        // The table scene will carry the timer; until it exists the timer lives here.
        auto* timer = systems.AddComponent<TurnController>();
        if (auto* game = GameManager::Instance())
            game->SetTurnController(timer);
    });
}

}

#include "TableStartup.h"

#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyManager.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "table/screen/TableLobby.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableView.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

class LobbyTableAnswer final : public TableLobby {
public:
    int32_t MatchWithBotDelay() const override
    {
        auto* lobby = LobbyManager::Instance();
        return lobby ? lobby->MatchWithBotDelay : 0;
    }
    void RejoinLastMatchMaking() override
    {
        if (auto* lobby = LobbyManager::Instance())
            lobby->RejoinLastMatchMaking();
    }
};

}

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

void AddTableScreen(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(BuildTableView(&pageCanvas));
}

void InstallTableNeighbours() { TableLobbySeam.Install(std::make_shared<LobbyTableAnswer>()); }

}

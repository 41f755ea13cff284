#include "LobbyStartup.h"

#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyView.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

// The leagues, watch-and-win, lucky wheel and piggy bank are not in the client yet:
// until their managers come, there is no league popup and no chip-earning offer.
class ClientLobbyNeighbours final : public LobbyNeighbours {
public:
    bool TakeLeagueWelcome() override { return false; }
    bool HasPreviousLeagueResult() const override { return false; }
    bool IsWatchWinCompleted() const override { return true; }
    bool IsFreeLuckyWheelAvailable() const override { return false; }
    bool CanUnlockPiggyBank() const override { return false; }
};

}

void AddLobbyToSystems()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<LobbyActionDispatcher>();
        LobbyManager::Instance();
    });
}

void InstallLobbyNeighbours() { LobbyNeighboursSeam.Install(std::make_shared<ClientLobbyNeighbours>()); }

void AddLobbyScreen(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(BuildLobbyView(&pageCanvas));
}

}

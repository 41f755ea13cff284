#include "LobbyStartup.h"

#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyView.h"
#include "table/cards/TableSaloon.h"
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

// The table's decoration follows the saloon the lobby is in.
class LobbyTableSaloon final : public TableSaloon {
public:
    std::optional<int32_t> CurrentSaloonId() const override
    {
        auto* lobby = LobbyManager::Instance();
        if (!lobby || !lobby->CurrentSaloon)
            return std::nullopt;
        return lobby->CurrentSaloon->Id;
    }
    engine::Subscription WhenSaloonJoined(std::function<void()> joined) override
    {
        return LobbyManager::OnJoinedSaloon.Subscribe(std::move(joined));
    }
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

void InstallLobbyNeighbours()
{
    LobbyNeighboursSeam.Install(std::make_shared<ClientLobbyNeighbours>());
    TableSaloonSeam.Install(std::make_shared<LobbyTableSaloon>());
}

void AddLobbyScreen(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(BuildLobbyView(&pageCanvas));
}

}

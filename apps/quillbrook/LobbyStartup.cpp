#include "LobbyStartup.h"

#include "account/UserManager.h"
#include "economy/ShopManager.h"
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

// The leagues, watch-and-win and lucky wheel are not in the client yet: until their managers
// come, there is no league popup and no such chip-earning offer. The piggy bank answers from the shop.
class ClientLobbyNeighbours final : public LobbyNeighbours {
public:
    bool TakeLeagueWelcome() override { return false; }
    bool HasPreviousLeagueResult() const override { return false; }
    bool IsWatchWinCompleted() const override { return true; }
    bool IsFreeLuckyWheelAvailable() const override { return false; }
    bool CanUnlockPiggyBank() const override
    {
        auto* shop = ShopManager::Instance();
        return shop && shop->PiggyBank && shop->PiggyBank->IsUnlockEnabled();
    }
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

using Json = nlohmann::json;

Json SampleTemplate(int id, int64_t cost, int target, int tier, bool jokers)
{
    return { { "id", id }, { "cost", cost }, { "target_points", target }, { "tier", tier }, { "point_gap_modifier_id", 1 },
        { "has_jokers", jokers } };
}

Json SampleSaloon(int id, const char* name, int64_t minEntry, int64_t low, int64_t high, Json templates)
{
    return { { "id", id }, { "name", name }, { "min_entry", minEntry }, { "table_min", low }, { "table_max", high },
        { "is_template_mode", true }, { "templates", std::move(templates) } };
}

void SampleLobby()
{
    auto* user = UserManager::Instance();
    user->ProfileId = 1001;
    user->Username = "Guest 1001";
    user->SetChips(125400);
    user->SetGems(36);
    const Json saloons = Json::array({
        SampleSaloon(1, "Rookie Parlour", 0, 100, 1000,
            Json::array({ SampleTemplate(101, 100, 30, 1, false), SampleTemplate(102, 250, 50, 1, false) })),
        SampleSaloon(2, "Riverside Lounge", 2500, 2500, 25000,
            Json::array({ SampleTemplate(201, 2500, 30, 1, false), SampleTemplate(202, 10000, 50, 2, true) })),
        SampleSaloon(3, "Velvet Room", 50000, 50000, 500000,
            Json::array({ SampleTemplate(301, 50000, 50, 2, false), SampleTemplate(302, 100000, 100, 3, false) })),
    });
    LobbyManager::Instance()->UpdateSaloons(&saloons);
}

}

bool ShowLobbySample(ViewManager& navigator, ViewKey key)
{
    if (key != ViewKey::Lobby)
        return false;
    SampleLobby();
    navigator.Show(key);
    // As the server's "lo_2" would, once the page listens: the player sits in the room
    // their chips suit.
    LobbyManager::Instance()->WhenJoinedSaloon(3);
    return true;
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

#include "TableStartup.h"

#include "account/UserManager.h"
#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyManager.h"
#include "table/cards/TableHand.h"
#include "table/cards/TableWorld.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "table/screen/ChatManager.h"
#include "table/screen/EmojiManager.h"
#include "table/screen/GiftManager.h"
#include "table/screen/GiftView.h"
#include "table/screen/InvitePlayersView.h"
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
        // The table's chat relay and emoji catalogue stand in the scene; the gift
        // catalogue listens for the authorize reply from the start.
        systems.AddComponent<ChatManager>();
        systems.AddComponent<EmojiManager>();
        GiftManager::Instance();
    });
}

void AddTableScreen(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    TablePageParts parts;
    TableWorld world = BuildTableWorld();
    AddHandAndPiles(world);
    parts.world = world.root;
    navigator.AddView(BuildTableView(&pageCanvas, parts));
}

void InstallTableNeighbours() { TableLobbySeam.Install(std::make_shared<LobbyTableAnswer>()); }

bool ShowTableSample(ViewManager& navigator, ViewKey key)
{
    using nlohmann::json;
    auto* game = GameManager::Instance();
    auto* user = UserManager::Instance();
    auto* dispatcher = ActionDispatcher::Instance();
    if (key != ViewKey::Table || !game || !user || !dispatcher)
        return false;
    user->ProfileId = 1001;
    user->Username = "Guest 1001";
    const json players = json::array({
        { { "id", 1001 }, { "pos", 0 }, { "name", "Guest 1001" }, { "points", 34 }, { "is_ready", true }, { "rb", false } },
        { { "id", 9001 }, { "pos", 1 }, { "name", "Dealer Bot" }, { "points", 21 }, { "is_ready", true }, { "rb", true } },
    });
    const json table = { { "id", 1 }, { "cost", 2500 }, { "target_points", 100 }, { "point_gap_modifier_id", 1 },
        { "is_active", false }, { "ps", players } };
    game->InitPointGapModifiers(json::parse(R"([{"id": 1, "max": 3, "leave": 2, "ranges": [0, 50, 100], "multipliers": [1, 2, 3]}])"));
    game->JoinedTable(TableData::FromJson(table), Player::FromJsonArray(players), 0);
    dispatcher->OnReadMessage({ { "_c", "g_1" }, { "open_card", 40 }, { "cur_pos", 0 },
        { "hand", json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51 }) }, { "cur_round", 3 }, { "point_gap_modifier_id", 1 },
        { "ps", players }, { "turn_seconds", 30 }, { "stack_size", 31 } });
    navigator.Show(ViewKey::Table);
    return true;
}

void AddTableSocialScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildGiftView(&popupCanvas));
    navigator.AddView(BuildInvitePlayersView(&popupCanvas));
}

}

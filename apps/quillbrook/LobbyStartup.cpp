/*
 * Joins the lobby to its neighbours and plays its sample states. Two small adapters answer the
 * lobby and the table from whichever managers exist at the time of the call, and are installed in
 * seams. For a sample, ShowLobbySample fills the player and the saloons, opens the page and, after
 * a short delay, feeds server-like messages to the dispatcher, so the page reaches its state by
 * the same route as a real reply.
 */
#include "LobbyStartup.h"

#include "account/UserManager.h"
#include "engine/DelayedCall.h"
#include "economy/ShopManager.h"
#include "economy/watchwin/WatchWinManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "foundation/SystemsTemplate.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyTemplateSelector.h"
#include "lobby/LobbyView.h"
#include "progression/LeagueManager.h"
#include "table/cards/TableSaloon.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

// The leagues, the chip-earning offers and the piggy bank answer from their managers.
class ClientLobbyNeighbours final : public LobbyNeighbours {
public:
    // Reads the welcome flag and clears it in one go, so a second call answers false until
    // something sets the flag again.
    bool TakeLeagueWelcome() override
    {
        auto* leagues = LeagueManager::Instance();
        if (!leagues || !leagues->ShowWelcome)
            return false;
        leagues->ShowWelcome = false;
        return true;
    }
    bool HasPreviousLeagueResult() const override
    {
        auto* leagues = LeagueManager::Instance();
        return leagues && leagues->PrevLeagueResult.has_value();
    }
    bool IsWatchWinCompleted() const override
    {
        auto* watchWin = WatchWinManager::Instance();
        // Without a manager the offer counts as completed, whereas the other answers here fall
        // back to false.
        return !watchWin || watchWin->IsCompleted();
    }
    bool IsFreeLuckyWheelAvailable() const override
    {
        auto* wheel = LuckyWheelManager::Instance();
        return wheel && wheel->IsFreeLuckyWheelAvailable();
    }
    bool CanUnlockPiggyBank() const override
    {
        auto* shop = ShopManager::Instance();
        return shop && shop->PiggyBank && shop->PiggyBank->IsUnlockEnabled();
    }
};

// The table's decoration follows the saloon the lobby is in.
class LobbyTableSaloon final : public TableSaloon {
public:
    // Empty both when there is no lobby manager and when no saloon has been joined, so the caller
    // must handle a missing id.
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

constexpr float SampleReplyDelay = 0.1f;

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
    // The three entry minimums are 0, 2500 and 50000, so the sample player's 125400 chips reach
    // all of them, and the third is the room PlayLobbySample joins.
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

// Seven open tables of the sample room, empty, half full and full, one playing.
Json SampleTables()
{
    const char* names[] = { "Mabel", "Otto", "Rosalind", "Jasper", "Imogen", "Felix", "Beatrix" };
    Json tables = Json::array();
    for (int k = 0; k < 7; ++k) {
        Json seats = Json::array();
        // The seat count is k % 3, giving 0, 1, 2, 0, 1, 2, 0 over the seven tables. With at most
        // two seats, 7000 + k * 2 + seat never repeats: table 2 has players 7004 and 7005, table 4
        // has 7008.
        for (int seat = 0; seat < k % 3; ++seat)
            seats.push_back({ { "id", 7000 + k * 2 + seat }, { "pos", seat }, { "name", names[(k + seat) % 7] }, { "status", 1 },
                { "avatar_id", 1 + (k + seat) % 6 }, { "rb", false }, { "chips", 900000 } });
        // Odd tables play to 50 for 50000 and even ones to 100 for 100000, both inside the third
        // saloon's range. The active table, k == 5, is one with both seats taken.
        tables.push_back({ { "id", 3000 + k }, { "target_points", k % 2 ? 50 : 100 }, { "cost", k % 2 ? 50000 : 100000 },
            { "ps", seats }, { "is_active", k == 5 }, { "has_jokers", k == 2 } });
    }
    return tables;
}

// The sample player matched with the dealer bot.
Json SampleMatch()
{
    // The first player repeats the id, name and chips that SampleLobby gives the user, so that the
    // match contains the signed-in player. Cost and target are those of template 302.
    const Json players = Json::array({ { { "id", 1001 }, { "pos", 0 }, { "name", "Guest 1001" }, { "chips", 125400 } },
        { { "id", 9009 }, { "pos", 1 }, { "name", "Dealer Bot" }, { "chips", 5000 }, { "avatar_id", 3 }, { "rb", true } } });
    return { { "id", 9 }, { "target_points", 100 }, { "cost", 100000 }, { "point_gap_modifier_id", 1 }, { "is_active", false },
        { "ps", players } };
}

// The server's answers the lobby would have heard by the time it is in that state.
void PlayLobbySample(ViewManager& navigator, LobbyActionDispatcher& dispatcher, const std::string& state)
{
    // The player sits in the room their chips suit, which lists its open tables.
    dispatcher.OnReadMessage({ { "_c", "lo_2" }, { "result", 0 }, { "saloon_id", 3 } });
    auto* view = navigator.Find<LobbyView>(ViewKey::Lobby);
    if (state == "Tables") {
        dispatcher.OnReadMessage({ { "_c", "lo_6" }, { "tables", SampleTables() } });
        return;
    }
    // The states other than "Tables" start from a page without the table list, and so does a plain
    // page, whose state matches none of the names.
    if (view && view->lobbyTableScrollerPopup)
        view->lobbyTableScrollerPopup->Owner()->SetActive(false);
    if (state == "Templates" && view && view->lobbyTemplateSelectorPopup)
        view->lobbyTemplateSelectorPopup->Owner()->SetActive(true);
    // A countdown goes through matchmaking first: it sends lo_11 and then lo_12, while
    // "Matchmaking" stops after lo_11.
    if (state == "Matchmaking" || state == "Countdown")
        dispatcher.OnReadMessage({ { "_c", "lo_11" }, { "result", 0 }, { "template", SampleTemplate(302, 100000, 100, 3, false) } });
    if (state == "Countdown")
        dispatcher.OnReadMessage({ { "_c", "lo_12" }, { "table", SampleMatch() } });
}

}

// These names must match the strings PlayLobbySample compares with; another name is not rejected
// but shows the plain page.
const std::vector<std::string>& LobbySampleStates()
{
    static const std::vector<std::string> states { "Tables", "Templates", "Matchmaking", "Countdown" };
    return states;
}

bool ShowLobbySample(ViewManager& navigator, ViewKey key, const std::string& state)
{
    if (key != ViewKey::Lobby || !LobbyActionDispatcher::Instance())
        return false;
    // The model is filled before the page is shown, so the page finds the player and the saloons
    // when it opens.
    SampleLobby();
    navigator.Show(key);
    // Once the page has started, which sets its parts up afresh.
    engine::DelayedCall(SampleReplyDelay, [state] {
        // Both objects are looked up afresh, since either may have gone during the delay. The
        // state is captured by copy because the caller's string may not live that long.
        auto* dispatcher = LobbyActionDispatcher::Instance();
        if (auto* views = ViewManager::Instance(); views && dispatcher)
            PlayLobbySample(*views, *dispatcher, state);
    });
    return true;
}

void AddLobbyToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<LobbyActionDispatcher>();
        // Called for its effect alone: asking for the instance here brings the model up together
        // with the dispatcher.
        LobbyManager::Instance();
    });
}

void InstallLobbyNeighbours()
{
    // The adapters hold no state and look their managers up on each call, so they can be installed
    // before those managers exist.
    LobbyNeighboursSeam.Install(std::make_shared<ClientLobbyNeighbours>());
    TableSaloonSeam.Install(std::make_shared<LobbyTableSaloon>());
}

void AddLobbyScreen(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(BuildLobbyView(&pageCanvas));
}

}

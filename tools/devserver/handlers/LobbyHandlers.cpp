// The lobby family: saloons, the table list, joining a table, playing now and
// matchmaking against the server's bot.
#include "devserver/HandlerRegistry.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Lobby.h"

#include <algorithm>
#include <limits>

namespace devserver {

using nlohmann::json;

namespace {

constexpr int Refused = 1;
// These numbers have a meaning only within one reply: 80008001 is a missing game for "lo_3", no
// saloon for "lo_11" and too few chips for "lo_15".
constexpr int JoinGameNotFound = 80008001;
constexpr int JoinGameNotEnoughChips = 80008002;
constexpr int JoinGameActive = 80008003;
constexpr int MatchMakingSaloonNull = 80008001;
constexpr int MatchMakingInvalidTemplate = 80008002;
constexpr int MatchMakingNotEnoughChips = 80008005;
constexpr int ReadyNotEnoughChips = 80008001;
// The bot's ready reply follows the player's after this many seconds ("__d").
constexpr double BotReadyDelay = 0.5;

// Returns null both for a session that is not authorized and for a profile without an account, so
// handlers need a single test.
Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

json Refusal(const std::string& code, int result) { return { { "_c", code }, { "result", result } }; }

// A missing key or a value that is not an integer becomes 0 instead of throwing. No saloon,
// template or listed table has id 0, so the lookups that follow simply fail.
int IntOf(const json& request, const char* key)
{
    const auto found = request.find(key);
    return found != request.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// Seats the account alone at a new table, as a join reply; the bot comes when the
// client asks for it ("tb_20") and the game starts when both are ready ("lo_15").
void SeatAgainstBot(HandlerContext& context, const Account& account, int64_t cost, int targetPoints, int saloonId)
{
    GinOptions options;
    // Read before nextTableId is incremented below, so the seed equals the id this table is about
    // to get.
    options.seed = static_cast<uint32_t>(context.state.nextTableId);
    options.cost = cost;
    options.targetPoints = targetPoints;
    options.botSeated = false;
    auto table = std::make_shared<GinTable>(context.state.nextTableId++, SeatInfo { account.id, account.username, false, account.chips }, options);
    // Tables are keyed by account, one each, so sitting down again replaces the entry for the
    // earlier table.
    context.state.tables[account.id] = table;
    json reply = table->JoinReply();
    reply["saloon_id"] = saloonId;
    context.Reply(std::move(reply));
}

// "lo_1": who else is in the saloon.
void PlayersInSaloon(HandlerContext& context, const json&)
{
    json players = json::array();
    players.push_back({ { "id", 7001 }, { "pos", 0 }, { "name", "Mabel" }, { "status", 1 }, { "avatar_id", 3 }, { "rb", false }, { "chips", 12500 } });
    context.Reply({ { "_c", "lo_1" }, { "players", players }, { "others", json::array() } });
}

// "lo_2": the player enters a saloon.
void JoinSaloon(HandlerContext& context, const json& request)
{
    const int saloonId = IntOf(request, "saloon_id");
    // A refusal leaves the session's saloon as it was. A successful entry matters later:
    // JoinMatchMaking refuses a session whose saloon is still 0.
    if (!SignedIn(context) || !context.state.lobby->FindSaloon(saloonId)) {
        context.Reply(Refusal("lo_2", Refused));
        return;
    }
    context.session.saloonId = saloonId;
    context.Reply({ { "_c", "lo_2" }, { "result", 0 }, { "saloon_id", saloonId } });
}

// "lo_6": the saloon's open tables.
void TableList(HandlerContext& context, const json& request)
{
    context.Reply({ { "_c", "lo_6" }, { "tables", context.state.lobby->TablesJson(IntOf(request, "saloon_id")) } });
}

// "lo_3": a seat at a listed table; the seeded players are played by the bot.
void JoinTable(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    ListedTable* listed = context.state.lobby->FindTable(IntOf(request, "table_id"));
    // Tables outside the lobby's list are tried only when the list has no such id. When this
    // returns true the caller has already been answered, seated or refused, so a further reply
    // here would be a second one.
    if (account && !listed && JoinInvitersTable(context, *account, IntOf(request, "table_id")))
        return;
    if (!account || !listed) {
        context.Reply(Refusal("lo_3", JoinGameNotFound));
        return;
    }
    if (listed->active || listed->players.size() >= 2) {
        context.Reply({ { "_c", "lo_3" }, { "result", JoinGameActive }, { "is_active", listed->active } });
        return;
    }
    if (account->chips < listed->cost) {
        context.Reply({ { "_c", "lo_3" }, { "result", JoinGameNotEnoughChips }, { "cost", listed->cost } });
        return;
    }
    // Marking the listed entry takes it out of later free-table searches. The game itself runs on
    // a separate GinTable with its own id; only cost, target points and saloon carry over.
    listed->players.push_back(account->username);
    listed->active = true;
    SeatAgainstBot(context, *account, listed->cost, listed->targetPoints, listed->saloonId);
}

// "lo_8": a seat at the first free table in the stake range.
void PlayNow(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    const int64_t minimum = request.value("range_min", int64_t { 0 });
    const int64_t maximum = request.value("range_max", std::numeric_limits<int64_t>::max());
    // Capping the range at the account's chips means a table that is found can be paid for. With
    // 3000 chips and no range given, the search covers 0 to 3000; a range_min of 5000 would then
    // find nothing and be refused.
    ListedTable* listed = account ? context.state.lobby->FindFreeTable(minimum, std::min(maximum, account->chips)) : nullptr;
    if (!listed) {
        context.Reply(Refusal("lo_8", Refused));
        return;
    }
    listed->players.push_back(account->username);
    listed->active = true;
    SeatAgainstBot(context, *account, listed->cost, listed->targetPoints, listed->saloonId);
}

// "lo_11": queue for a game template.
void JoinMatchMaking(HandlerContext& context, const json& request)
{
    const int templateId = IntOf(request, "gt_id");
    Account* account = SignedIn(context);
    const LobbyTemplate* gameTemplate = context.state.lobby->FindTemplate(templateId);
    int result = 0;
    // The order decides which code is sent when several conditions fail, and the null tests must
    // come before the costs are compared.
    if (!account || context.session.saloonId == 0)
        result = MatchMakingSaloonNull;
    else if (!gameTemplate)
        result = MatchMakingInvalidTemplate;
    else if (account->chips < gameTemplate->cost)
        result = MatchMakingNotEnoughChips;
    if (result != 0) {
        context.Reply({ { "_c", "lo_11" }, { "result", result }, { "gt_id", templateId } });
        return;
    }
    // Remembered so that MatchWithBot can check the request against the queue and PlayerReady can
    // check the template's cost. The value 0 means not queued.
    context.session.matchMakingTemplateId = templateId;
    context.Reply({ { "_c", "lo_11" }, { "result", 0 }, { "template", Lobby::TemplateJson(*gameTemplate) } });
}

// "lo_13": leave the queue.
void LeaveMatchMaking(HandlerContext& context, const json&)
{
    // A later "lo_14" no longer matches the queue and is dropped.
    context.session.matchMakingTemplateId = 0;
    context.Reply({ { "_c", "lo_13" }, { "result", 0 } });
}

// "lo_14": nobody came; the bot takes the other seat and "lo_12" tells the client.
void MatchWithBot(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    const int templateId = IntOf(request, "gt_id");
    // The test for 0 is needed: a request without "gt_id" and a session outside the queue would
    // both be 0 and match. JoinMatchMaking stores an id only after finding its template, so the
    // lookup below succeeds. A mismatch gets no reply.
    if (!account || templateId == 0 || templateId != context.session.matchMakingTemplateId)
        return;
    const LobbyTemplate* gameTemplate = context.state.lobby->FindTemplate(templateId);
    // botSeated keeps its default here, whereas SeatAgainstBot clears it to let the bot come
    // later.
    GinOptions options;
    options.seed = static_cast<uint32_t>(context.state.nextTableId);
    options.cost = gameTemplate->cost;
    options.targetPoints = gameTemplate->targetPoints;
    options.templateId = templateId;
    auto table = std::make_shared<GinTable>(context.state.nextTableId++, SeatInfo { account->id, account->username, false, account->chips }, options);
    context.state.tables[account->id] = table;
    // Only the table part of the join reply is reused. Jokers are filled in from the template, and
    // everyone is shown as not ready until "lo_15" arrives.
    json found = table->JoinReply().at("table");
    found["has_jokers"] = gameTemplate->hasJokers;
    for (auto& player : found["ps"])
        player["is_ready"] = false;
    context.Reply({ { "_c", "lo_12" }, { "table", found } });
}

// "lo_15": the player is ready; the bot is too, and the game starts.
void PlayerReady(HandlerContext& context, const json&)
{
    Account* account = SignedIn(context);
    // Having no account is folded into the end iterator, so one test refuses both that and an
    // account without a table.
    const auto found = account ? context.state.tables.find(account->id) : context.state.tables.end();
    if (found == context.state.tables.end()) {
        context.Reply(Refusal("lo_15", Refused));
        return;
    }
    // Outside the queue the id is 0, no template is found and only the table's own cost below
    // applies.
    const LobbyTemplate* gameTemplate = context.state.lobby->FindTemplate(context.session.matchMakingTemplateId);
    if (gameTemplate && account->chips < gameTemplate->cost) {
        context.Reply({ { "_c", "lo_15" }, { "result", ReadyNotEnoughChips }, { "cost", gameTemplate->cost } });
        return;
    }
    if (account->chips < found->second->Cost()) {
        context.Reply({ { "_c", "lo_15" }, { "result", ReadyNotEnoughChips }, { "cost", found->second->Cost() } });
        return;
    }
    // Cleared only once both cost checks have passed, so a refused player stays queued and can
    // send ready again.
    context.session.matchMakingTemplateId = 0;
    auto& table = *found->second;
    // The table was given the chip count at seating. It may have changed since, so it is refreshed
    // before the game starts.
    table.UpdateChips(account->id, account->chips);
    // A negative seat is raised to 0 so that Ready gets a usable index. Each message goes through
    // TellTable so that another guest at the table hears it too.
    for (auto& message : table.Ready(BotReadyDelay, std::max(table.SeatOf(account->id), 0)))
        TellTable(context, table, std::move(message));
}

// Every lobby handler sees the lobby, made on first use.
Handler WithLobby(Handler handler)
{
    // The check runs on each call, not at registration, because the state arrives only with the
    // context.
    return [handler](HandlerContext& context, const json& request) {
        if (!context.state.lobby)
            context.state.lobby = std::make_shared<Lobby>();
        handler(context, request);
    };
}

}

// Serves callers that do not come through WithLobby, such as LobbySections. Both use the same
// pointer in the state, so whichever runs first makes the one lobby.
Lobby& LobbyOf(ServerState& state)
{
    if (!state.lobby)
        state.lobby = std::make_shared<Lobby>();
    return *state.lobby;
}

json LobbySections(ServerState& state) { return LobbyOf(state).SaloonsJson(); }

void RegisterLobbyHandlers(HandlerRegistry& registry)
{
    // The wrapper is required for handlers that use state.lobby directly: without it they would
    // dereference null until something else had made the lobby.
    registry.Add("lo_1", WithLobby(PlayersInSaloon));
    registry.Add("lo_2", WithLobby(JoinSaloon));
    registry.Add("lo_3", WithLobby(JoinTable));
    registry.Add("lo_6", WithLobby(TableList));
    registry.Add("lo_8", WithLobby(PlayNow));
    registry.Add("lo_11", WithLobby(JoinMatchMaking));
    registry.Add("lo_13", WithLobby(LeaveMatchMaking));
    registry.Add("lo_14", WithLobby(MatchWithBot));
    registry.Add("lo_15", WithLobby(PlayerReady));
}

}

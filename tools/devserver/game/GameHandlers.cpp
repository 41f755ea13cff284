// The game family: a scripted start ("dv_1"), the moves, the sync and the next hand.
#include "devserver/HandlerRegistry.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {

// Runs a move on the caller's table from the caller's seat; a request without a
// signed-in table is refused.
Handler OnTable(std::string code, std::function<GinTable::Messages(GinTable&, const json&, int seat)> move)
{
    // The code and the move are captured by copy, because the handler outlives this call.
    return [code, move](HandlerContext& context, const json& request) {
        const auto found = context.state.tables.find(context.session.profileId);
        if (!context.session.authorized || found == context.state.tables.end()) {
            context.Reply({ { "_c", code }, { "result", GinTable::Refused }, { "err_code", "no_table" } });
            return;
        }
        auto& table = *found->second;
        // Read before the move, so that only the request that ends the match counts it; a later
        // sync on the finished table finds wasOver already true.
        const bool wasOver = table.MatchOver();
        // SeatOf gives -1 for a profile that holds no seat; the clamp turns that into seat 0, so
        // the seat can index the table's arrays.
        const int seat = std::max(table.SeatOf(context.session.profileId), 0);
        auto messages = move(table, request, seat);
        const bool finished = !wasOver && table.MatchOver();
        // Comes before the sending loop because it is handed the messages that are about to go
        // out.
        if (finished)
            DropChestAtMatchEnd(context, table.TemplateId(), messages);
        for (auto& message : messages) {
            // A refusal, a resync and a chest are the caller's alone; a move reaches both players.
            if (message.value("result", 0) != 0 || code == "g_12" || message.value("_c", "") == "che_3")
                context.Reply(table.ViewFor(std::move(message), seat));
            else
                TellTable(context, table, std::move(message));
        }
        // The streak and the match count follow the messages of the move, so the client hears the
        // end of the hand first.
        if (finished) {
            CountFinishedMatch(context, table, seat);
            context.Reply({ { "_c", "g_10" }, { "streak", table.HumanStreak() } });
        }
    };
}

}

void CountFinishedMatch(HandlerContext& context, const GinTable& table, int seat)
{
    // A seat wins by having strictly more points than the other, so a tie is a win for neither.
    // The second seat is counted only when a guest holds it, as a bot has no account to credit.
    const auto won = [&table](int at) { return table.Points(at) > table.Points(1 - at); };
    GameFinished(context, context.session.profileId, won(seat));
    if (table.GuestSeated())
        GameFinished(context, table.Seated(1 - seat).playerId, won(1 - seat));
}

namespace {

int CardId(const json& request)
{
    // A missing or non-integer card_id becomes -1, which is no card: TakeDiscard and Throw then
    // refuse the move through their ordinary checks instead of an exception leaving the handler.
    const auto found = request.find("card_id");
    return found != request.end() && found->is_number_integer() ? found->get<int>() : -1;
}

// "dv_1" seats the signed-in client against a bot and deals: {"seed", "target_points",
// "bot_knocks", "bot_takes_discard", "bot_delay", "idle_turns_to_remove", "bot_leaves_after"},
// all optional. Development only.
void StartGame(HandlerContext& context, const json& request)
{
    const Account* account = context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
    if (!account) {
        context.Reply({ { "_c", "dv_1" }, { "result", GinTable::Refused }, { "err_code", "not_authorized" } });
        return;
    }
    GinOptions options;
    // The seed alone fixes the shuffles, so a request without one gets the same deals each time.
    // An option that is present with the wrong type makes value() throw; only an absent one falls
    // back to its default.
    options.seed = request.value("seed", 1u);
    options.targetPoints = request.value("target_points", options.targetPoints);
    options.botKnocks = request.value("bot_knocks", options.botKnocks);
    options.botTakesDiscard = request.value("bot_takes_discard", options.botTakesDiscard);
    options.botDelay = request.value("bot_delay", options.botDelay);
    options.idleTurnsToRemove = request.value("idle_turns_to_remove", options.idleTurnsToRemove);
    options.botLeavesAfterHands = request.value("bot_leaves_after", options.botLeavesAfterHands);
    auto table = std::make_shared<GinTable>(context.state.nextTableId++, SeatInfo { account->id, account->username, false, account->chips }, options);
    // Replaces any table this account already had in the map, so its later moves go to the new
    // one.
    context.state.tables[account->id] = table;
    // The join reply goes first, since it introduces the table that the messages of the first hand
    // refer to. StartHand is called directly, without the ready exchange.
    context.Reply(table->JoinReply());
    for (auto& message : table->StartHand())
        context.Reply(std::move(message));
}

}

void RegisterGameHandlers(HandlerRegistry& registry)
{
    // Registered without OnTable because it creates the table that OnTable would insist on
    // finding.
    registry.Add("dv_1", StartGame);
    registry.Add("g_3", OnTable("g_3", [](GinTable& table, const json&, int seat) { return table.Pass(seat); }));
    registry.Add("g_4", OnTable("g_4", [](GinTable& table, const json& request, int seat) { return table.TakeDiscard(seat, CardId(request)); }));
    registry.Add("g_5", OnTable("g_5", [](GinTable& table, const json&, int seat) { return table.TakeStock(seat); }));
    registry.Add("g_6", OnTable("g_6", [](GinTable& table, const json& request, int seat) { return table.Throw(seat, CardId(request)); }));
    registry.Add("g_7", OnTable("g_7", [](GinTable& table, const json&, int seat) { return table.PlayerIdle(seat); }));
    registry.Add("g_8", OnTable("g_8", [](GinTable& table, const json& request, int seat) { return table.Finish(seat, request); }));
    // Sync returns a single message, wrapped here to fit the list the other moves return.
    registry.Add("g_12", OnTable("g_12", [](GinTable& table, const json&, int seat) { return GinTable::Messages { table.Sync(seat) }; }));
    registry.Add("tb_1", OnTable("tb_1", [](GinTable& table, const json&, int seat) { return table.NextHand(seat); }));
    // Also outside OnTable, so a caller without a table reaches LeaveTable instead of being
    // refused here.
    registry.Add("tb_2", [](HandlerContext& context, const json&) { LeaveTable(context); });
}

}

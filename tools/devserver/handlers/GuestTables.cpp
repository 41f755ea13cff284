// Tables of two guests: an invited guest takes the empty seat at the inviter's table
// ("lo_3" with the invitation's table id), what one says, gives or plays there reaches
// the other, and either may get up again.
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Handlers.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {

constexpr int JoinGameActive = 80008003;
constexpr int JoinGameNotEnoughChips = 80008002;

// The table of that id, where its host waits alone; null when there is none.
std::shared_ptr<GinTable> HostedTable(ServerState& state, int tableId)
{
    for (const auto& [profileId, table] : state.tables)
        if (table->Id() == tableId && table->Seated(GinTable::HumanSeat).playerId == profileId)
            return table;
    return nullptr;
}

}

void TellTable(HandlerContext& context, const GinTable& table, json message)
{
    const int mine = table.SeatOf(context.session.profileId);
    if (table.GuestSeated() && mine >= 0)
        context.SendTo(table.Seated(1 - mine).playerId, table.ViewFor(message, 1 - mine));
    context.Reply(table.ViewFor(std::move(message), std::max(mine, 0)));
}

bool JoinInvitersTable(HandlerContext& context, const Account& guest, int tableId)
{
    const auto table = HostedTable(context.state, tableId);
    if (!table || table->Seated(GinTable::HumanSeat).playerId == guest.id)
        return false;
    if (guest.chips < table->Cost()) {
        context.Reply({ { "_c", "lo_3" }, { "result", JoinGameNotEnoughChips }, { "cost", table->Cost() } });
        return true;
    }
    if (!table->SeatGuest(SeatInfo { guest.id, guest.username, false, guest.chips })) {
        context.Reply({ { "_c", "lo_3" }, { "result", JoinGameActive }, { "is_active", table->HandActive() } });
        return true;
    }
    context.state.tables[guest.id] = table;
    context.Reply(table->JoinReply(GinTable::BotSeat));
    context.SendTo(table->Seated(GinTable::HumanSeat).playerId, table->SatDown(GinTable::BotSeat));
    return true;
}

void LeaveTable(HandlerContext& context)
{
    const auto found = context.state.tables.find(context.session.profileId);
    if (found != context.state.tables.end() && found->second->GuestSeated()) {
        const auto table = found->second;
        const int host = table->Seated(GinTable::HumanSeat).playerId;
        const int guest = table->Seated(GinTable::BotSeat).playerId;
        const bool guestLeaves = context.session.profileId == guest;
        if (auto ended = table->LeaveMatch(guestLeaves ? GinTable::BotSeat : GinTable::HumanSeat))
            context.SendTo(guestLeaves ? host : guest, table->ViewFor(std::move(*ended), guestLeaves ? GinTable::HumanSeat : GinTable::BotSeat));
        if (guestLeaves) {
            context.SendTo(host, table->GuestLeaves());
        } else {
            // Nobody hosts the table once its host is up: the guest sees the seat empty and
            // is no longer seated there.
            json staying = json::array();
            for (const auto& player : table->JoinReply(GinTable::BotSeat).at("players"))
                if (player.value("id", 0) == guest)
                    staying.push_back(player);
            context.SendTo(guest, { { "_c", "tb_10" }, { "pos", GinTable::HumanSeat }, { "pl_id", host },
                                      { "name", table->Seated(GinTable::HumanSeat).name }, { "players", std::move(staying) } });
            context.state.tables.erase(guest);
        }
    }
    context.state.tables.erase(context.session.profileId);
    context.Reply({ { "_c", "tb_2" }, { "result", 0 }, { "reason", 1 } });
}

}

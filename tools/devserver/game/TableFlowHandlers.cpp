// The table family around the game: the bot taking the empty seat. The table's chat,
// emojis and gifts are the table social family's.
#include "devserver/HandlerRegistry.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Handlers.h"

namespace devserver {

using nlohmann::json;

namespace {

const Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

// "tb_20": nobody came; the bot sits down ("tb_12").
void InviteBot(HandlerContext& context, const json&)
{
    const auto found = SignedIn(context) ? context.state.tables.find(context.session.profileId) : context.state.tables.end();
    if (found == context.state.tables.end()) {
        context.Reply({ { "_c", "tb_20" }, { "result", GinTable::Refused }, { "err_code", "no_table" } });
        return;
    }
    for (auto& message : found->second->SeatBot())
        context.Reply(std::move(message));
}

}

void RegisterTableFlowHandlers(HandlerRegistry& registry)
{
    registry.Add("tb_20", InviteBot);
}

}

// The table family around the game: the bot taking the empty seat, the table chat and
// emojis relayed back, and invitations to the table.
#include "devserver/HandlerRegistry.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Handlers.h"

namespace devserver {

using nlohmann::json;

namespace {

constexpr size_t MaxChatLength = 200;
constexpr int EmojiCount = 12;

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

// "tb_6": a chat line, relayed to the table (here, back to its sender).
void Chat(HandlerContext& context, const json& request)
{
    const Account* account = SignedIn(context);
    const auto text = request.find("text");
    if (!account || !context.state.tables.contains(account->id) || text == request.end() || !text->is_string()
        || text->get_ref<const std::string&>().empty() || text->get_ref<const std::string&>().size() > MaxChatLength) {
        context.Reply({ { "_c", "tb_6" }, { "result", GinTable::Refused } });
        return;
    }
    context.Reply({ { "_c", "tb_6" }, { "result", 0 }, { "pl_id", account->id }, { "name", account->username }, { "text", *text } });
}

// "tb_7": an emoji of the catalogue (1 to 12), relayed like a chat line.
void Emoji(HandlerContext& context, const json& request)
{
    const Account* account = SignedIn(context);
    const auto id = request.find("e_id");
    if (!account || !context.state.tables.contains(account->id) || id == request.end() || !id->is_number_integer()
        || id->get<int>() < 1 || id->get<int>() > EmojiCount) {
        context.Reply({ { "_c", "tb_7" }, { "result", GinTable::Refused } });
        return;
    }
    context.Reply({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", account->id }, { "e_id", *id } });
}

}

void RegisterTableFlowHandlers(HandlerRegistry& registry)
{
    registry.Add("tb_20", InviteBot);
    registry.Add("tb_6", Chat);
    registry.Add("tb_7", Emoji);
}

}

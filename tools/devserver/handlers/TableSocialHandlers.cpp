// The table's social family: chat lines ("tb_6"), emojis ("tb_7") and gifts ("tb_3"),
// relayed to the players at the caller's table (a guest's too), and the bot's answers: it returns every
// other line with one of its own and every other emoji with an emoji. Invitations
// ("tb_11") are the friends family's. The chip refresh a gift's sender asks for ("us_3") is the progression family's.
#include "devserver/HandlerRegistry.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Handlers.h"

#include <array>

namespace devserver {

using nlohmann::json;

namespace {

constexpr int Refused = 1;
constexpr int NotEnoughChips = 80008002;
constexpr size_t LongestLine = 200;
constexpr int EmojiCount = 12;

struct Gift {
    int id;
    const char* name;
    const char* spriteName;
    int price;
    const char* category;
};

constexpr std::array<Gift, 7> Gifts { {
    { 1, "Rose", "rose", 50, "flowers" },
    { 2, "Coffee", "coffee", 100, "drinks" },
    { 3, "Cake", "cake", 250, "food" },
    { 4, "Lucky Clover", "clover", 500, "luck" },
    { 5, "Trophy", "trophy", 1000, "prizes" },
    { 6, "Crown", "crown", 2500, "prizes" },
    { 7, "Diamond", "diamond", 5000, "prizes" },
} };

constexpr std::array<const char*, 4> BotLines { "Good luck!", "Nice move!", "Well played!", "Hurry up!" };

const Gift* FindGift(int id)
{
    for (const auto& gift : Gifts)
        if (gift.id == id)
            return &gift;
    return nullptr;
}

int IntOf(const json& request, const char* key, int fallback)
{
    const auto found = request.find(key);
    return found != request.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

GinTable* TableOf(HandlerContext& context)
{
    if (!context.session.authorized)
        return nullptr;
    const auto found = context.state.tables.find(context.session.profileId);
    return found == context.state.tables.end() ? nullptr : found->second.get();
}

json Refusal(const char* code, int result = Refused) { return { { "_c", code }, { "result", result } }; }

// Counts the caller's chat and emojis; true on every second one.
bool BotAnswers(HandlerContext& context) { return ++context.state.tableBanter[context.session.profileId] % 2 == 0; }

// "tb_6": a chat line, relayed to the table (here, back to its sender); the bot answers
// every other one with a line of its own.
void Chat(HandlerContext& context, const json& request)
{
    GinTable* table = TableOf(context);
    const Account* account = context.state.accounts.Find(context.session.profileId);
    const auto text = request.find("text");
    if (!table || !account || text == request.end() || !text->is_string() || text->get_ref<const std::string&>().empty()
        || text->get_ref<const std::string&>().size() > LongestLine) {
        context.Reply(Refusal("tb_6"));
        return;
    }
    TellTable(context, *table, { { "_c", "tb_6" }, { "result", 0 }, { "pl_id", account->id }, { "name", account->username }, { "text", *text } });
    if (table->BotSeated() && BotAnswers(context)) {
        const auto& bot = table->Seated(GinTable::BotSeat);
        const int line = context.state.tableBanter[context.session.profileId] / 2 % static_cast<int>(BotLines.size());
        context.Reply({ { "_c", "tb_6" }, { "result", 0 }, { "pl_id", bot.playerId }, { "name", bot.name }, { "text", BotLines[line] } });
    }
}

// "tb_7": an emoji of the catalogue (1 to 12), relayed like a chat line; the bot answers
// every other one with the next emoji.
void Emoji(HandlerContext& context, const json& request)
{
    GinTable* table = TableOf(context);
    const Account* account = context.state.accounts.Find(context.session.profileId);
    const int emojiId = IntOf(request, "e_id", 0);
    if (!table || !account || emojiId < 1 || emojiId > EmojiCount) {
        context.Reply(Refusal("tb_7"));
        return;
    }
    TellTable(context, *table, { { "_c", "tb_7" }, { "result", 0 }, { "pl_id", account->id }, { "e_id", emojiId } });
    if (table->BotSeated() && BotAnswers(context)) {
        const int answer = emojiId % EmojiCount + 1;
        context.Reply({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", table->Seated(GinTable::BotSeat).playerId }, { "e_id", answer } });
    }
}

void SendGift(HandlerContext& context, const json& request)
{
    GinTable* table = TableOf(context);
    Account* account = context.state.accounts.Find(context.session.profileId);
    const Gift* gift = FindGift(IntOf(request, "gift_id", 0));
    const int receiver = IntOf(request, "pl_id", 0);
    if (!table || !account || !gift || table->SeatOf(receiver) < 0) {
        context.Reply(Refusal("tb_3"));
        return;
    }
    if (account->chips < gift->price) {
        context.Reply(Refusal("tb_3", NotEnoughChips));
        return;
    }
    account->chips -= gift->price;
    table->UpdateChips(account->id, account->chips);
    TellTable(context, *table, { { "_c", "tb_3" }, { "result", 0 }, { "gift_id", gift->id }, { "recv_pl_id", receiver },
        { "send_pl_id", account->id } });
}

}

json GiftCatalogue()
{
    json gifts = json::array();
    for (const auto& gift : Gifts)
        gifts.push_back({ { "id", gift.id }, { "name", gift.name }, { "sprite_name", gift.spriteName }, { "price", gift.price },
            { "category", gift.category } });
    return gifts;
}

void RegisterTableSocialHandlers(HandlerRegistry& registry)
{
    registry.Add("tb_3", SendGift);
    registry.Add("tb_6", Chat);
    registry.Add("tb_7", Emoji);
}

}

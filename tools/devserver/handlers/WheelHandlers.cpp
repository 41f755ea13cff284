// The lucky wheel: a free wheel spun once every few hours and three paid mega wheels,
// each purchase one token, each spin drawn here and paid in chips.
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

#include <algorithm>
#include <array>

namespace devserver {

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int DateNotReady = 80008001;
constexpr int NotEnoughMegaSpins = 80008002;
constexpr auto FreeInterval = std::chrono::hours(4);
// Each amount is one slot and Draw picks slots evenly, so every prize has a chance of one in
// eight; repeating an amount would raise its odds.
constexpr std::array<int64_t, 8> FreeAmounts { 500, 1000, 1500, 2500, 5000, 7500, 10000, 25000 };

// The id ties everything together: tokens store it, requests name it as mega_spin_id, and slot
// numbers are built from it. It must be above 0, because 0 stands for the free wheel.
struct MegaWheel {
    int id;
    const char* name;
    const char* storeId;
    const char* price;
    int64_t base; // the smallest slot; the others are multiples of it
};

// The price is only a label for the client; a purchase is matched to its wheel by storeId.
constexpr std::array<MegaWheel, 3> MegaWheels { {
    { 1, "Silver", "gin.megaspin.1", "1.99", 10000 },
    { 2, "Gold", "gin.megaspin.2", "4.99", 30000 },
    { 3, "Diamond", "gin.megaspin.3", "9.99", 75000 },
} };
// Multiplied by a wheel's base, these give its eight prizes: Silver runs from 10000 to 200000.
constexpr std::array<int64_t, 8> MegaMultiples { 1, 2, 3, 4, 5, 8, 10, 20 };

Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

// Free slots are numbered 1 to 8, a mega wheel's slots from its id times 100.
json SlotJson(int id, int64_t amount, int megaSpinId)
{
    // A megaSpinId of 0 marks a free slot, which is sent without the mega_spin_id key.
    json slot = { { "id", id }, { "reward_amount", amount }, { "reward_type", "chip" }, { "is_mega", megaSpinId > 0 } };
    if (megaSpinId > 0)
        slot["mega_spin_id"] = megaSpinId;
    return slot;
}

json FreeSlots()
{
    json slots = json::array();
    for (size_t i = 0; i < FreeAmounts.size(); ++i)
        slots.push_back(SlotJson(static_cast<int>(i) + 1, FreeAmounts[i], 0));
    return slots;
}

json MegaSlots(const MegaWheel& wheel)
{
    json slots = json::array();
    // The third slot of Gold, for example, gets id 2 * 100 + 3 = 203 and 30000 * 3 = 90000 chips.
    for (size_t i = 0; i < MegaMultiples.size(); ++i)
        slots.push_back(SlotJson(wheel.id * 100 + static_cast<int>(i) + 1, wheel.base * MegaMultiples[i], wheel.id));
    return slots;
}

// The pointer leads into the constant table, so it stays valid; an unknown id gives null.
const MegaWheel* FindWheel(int megaSpinId)
{
    for (const auto& wheel : MegaWheels)
        if (wheel.id == megaSpinId)
            return &wheel;
    return nullptr;
}

json ProgressJson(const EconomyAccount& held)
{
    // An empty time means no free spin has been taken yet. A time already past is not cleared, so
    // the difference can be negative and is raised to 0 below.
    const auto left = held.nextFreeSpinAt ? *held.nextFreeSpinAt - Clock::now() : Clock::duration::zero();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    return { { "next_free_spin_in", ms > 0 ? ms : 0 } };
}

json TokensJson(const EconomyAccount& held)
{
    json tokens = json::array();
    for (const auto& [tokenId, megaSpinId] : held.megaSpinTokens)
        tokens.push_back({ { "id", tokenId }, { "mega_spin_id", megaSpinId } });
    return tokens;
}

// One slot drawn from the wheel, paid into the account's chips.
json Draw(HandlerContext& context, Account& account, const json& slots)
{
    // Both bounds are inclusive, hence the minus one; an empty slot list would wrap around, so
    // callers must pass at least one slot.
    std::uniform_int_distribution<size_t> pick(0, slots.size() - 1);
    const json& won = slots[pick(EconomyFor(context.state).random)];
    account.chips += won.at("reward_amount").get<int64_t>();
    // Returned as a copy, so the result outlives the temporary slot list the callers pass in.
    return won;
}

// "us_39": the free wheel, or with "mega_spin_id" one token of that mega wheel.
void Spin(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    if (!account) {
        context.Reply({ { "_c", "us_39" }, { "result", 1 }, { "progress", { { "next_free_spin_in", 0 } } } });
        return;
    }
    EconomyAccount& held = EconomyFor(context.state).Of(account->id);
    // A missing or non-integer id becomes 0, and anything not above 0 spins the free wheel.
    const int megaSpinId = request.contains("mega_spin_id") && request["mega_spin_id"].is_number_integer()
        ? request["mega_spin_id"].get<int>() : 0;
    json reply = { { "_c", "us_39" } };
    if (megaSpinId > 0) {
        reply["mega_spin_id"] = megaSpinId;
        // Tokens are keyed by their own id with the wheel as value, so this searches the values
        // and takes the first token for the wheel.
        auto token = std::find_if(held.megaSpinTokens.begin(), held.megaSpinTokens.end(),
            [&](const auto& entry) { return entry.second == megaSpinId; });
        const MegaWheel* wheel = FindWheel(megaSpinId);
        if (token == held.megaSpinTokens.end() || !wheel) {
            reply["result"] = NotEnoughMegaSpins;
        } else {
            // The token goes before the list is written to the reply, so user_mega_spins shows
            // only what is left. A refused spin removes nothing.
            held.megaSpinTokens.erase(token);
            reply["result"] = 0;
            reply["reward"] = Draw(context, *account, MegaSlots(*wheel));
        }
        reply["user_mega_spins"] = TokensJson(held);
    } else if (held.nextFreeSpinAt && Clock::now() < *held.nextFreeSpinAt) {
        reply["result"] = DateNotReady;
    } else {
        // Set before ProgressJson runs below, so the reply already carries the new four-hour wait.
        held.nextFreeSpinAt = Clock::now() + FreeInterval;
        reply["result"] = 0;
        reply["reward"] = Draw(context, *account, FreeSlots());
        // The bonus is paid on top of the drawn prize and reported apart from it: at Gold VIP a
        // 2500 slot adds 250, 2750 chips in all. Mega spins get none.
        const int64_t vipBonus = VipBonus(held, VipBenefit::Wheel, reply["reward"]["reward_amount"].get<int64_t>());
        account->chips += vipBonus;
        reply["vip_bonus"] = vipBonus;
    }
    reply["progress"] = ProgressJson(held);
    // Read before the reply is moved away; a refusal changes no chips and so sends no balance.
    const bool paid = reply["result"] == 0;
    context.Reply(std::move(reply));
    if (paid)
        context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
}

}

// Returns 0 for a product that is not a mega wheel, which cannot clash with a wheel since their
// ids start at 1.
int MegaSpinSoldAs(const std::string& storeProductId)
{
    for (const auto& wheel : MegaWheels)
        if (storeProductId == wheel.storeId)
            return wheel.id;
    return 0;
}

void GiveMegaSpin(HandlerContext& context, const Account& account, int megaSpinId)
{
    Economy& economy = EconomyFor(context.state);
    EconomyAccount& held = economy.Of(account.id);
    // The counter belongs to the whole economy, not the account, so two players' tokens never
    // share an id while it counts up. Several tokens for one wheel can be held at once.
    held.megaSpinTokens[economy.nextMegaSpinTokenId++] = megaSpinId;
    context.Reply({ { "_c", "ia_7" }, { "mega_spin_id", megaSpinId }, { "user_mega_spins", TokensJson(held) } });
}

// Gives the client the state and the full catalogue in one piece, using the same slot builders as
// Spin, so the prizes shown match those drawn.
json LuckyWheelSection(const Account& account, ServerState& state)
{
    const EconomyAccount& held = EconomyFor(state).Of(account.id);
    json catalogue = json::array();
    for (const auto& wheel : MegaWheels)
        catalogue.push_back({ { "id", wheel.id }, { "display_name", wheel.name }, { "tier", wheel.id }, { "rewards", MegaSlots(wheel) },
            { "ios_price_label", wheel.price }, { "ios_iap_id", wheel.storeId }, { "android_price_label", wheel.price },
            { "android_iap_id", wheel.storeId } });
    return { { "progress", ProgressJson(held) }, { "free_rewards", FreeSlots() }, { "mega_spin_list", catalogue },
        { "user_mega_spins", TokensJson(held) },
        { "interval_free_ms", std::chrono::duration_cast<std::chrono::milliseconds>(FreeInterval).count() } };
}

void RegisterWheelHandlers(HandlerRegistry& registry) { registry.Add("us_39", Spin); }

}

// Held rewards claimed one by one, and the reward centre's vaults bought with keys.
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

#include <array>

namespace devserver {

namespace {

using json = nlohmann::json;

constexpr int NotEnoughKeys = 80008001;
constexpr int NotFound = 80008002;

struct Vault {
    int id;
    const char* color;
    int64_t rewardMin;
    int64_t rewardMax;
    int tokens;
};

// The fields are id, colour, lowest and highest chips, and price in keys. The bounds are whole
// thousands because UnlockVault divides them by 1000 before drawing.
constexpr std::array<Vault, 3> Vaults { {
    { 1, "Bronze", 5000, 20000, 5 },
    { 2, "Silver", 25000, 100000, 10 },
    { 3, "Gold", 150000, 1000000, 25 },
} };

// Folds two failures into one null: a session that is not authorized and a profile id without an
// account. Callers need to test only the pointer.
Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

json RewardJson(int id, const std::string& type, int64_t amount)
{
    return { { "id", id }, { "reward", amount }, { "reward_type", type }, { "source", "server" } };
}

// "us_14": every reward held for the account, oldest first.
void GetRewards(HandlerContext& context, const json&)
{
    // Without a signed-in account the array stays empty and is still sent, so the client gets an
    // answer either way.
    json rewards = json::array();
    if (Account* account = SignedIn(context))
        for (const auto& [id, reward] : EconomyFor(context.state).Of(account->id).unclaimedRewards)
            rewards.push_back(RewardJson(id, reward.first, reward.second));
    context.Reply({ { "_c", "us_14" }, { "rewards", rewards } });
}

// "us_13": pays one held reward into the account.
void ClaimReward(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    // The type is checked before get, so a missing id or one sent as text becomes 0 and does not
    // throw.
    const int id = request.contains("id") && request["id"].is_number_integer() ? request["id"].get<int>() : 0;
    if (!account) {
        context.Reply({ { "_c", "us_13" }, { "result", NotFound } });
        return;
    }
    EconomyAccount* held = &EconomyFor(context.state).Of(account->id);
    const auto found = held->unclaimedRewards.find(id);
    if (found == held->unclaimedRewards.end()) {
        context.Reply({ { "_c", "us_13" }, { "result", NotFound } });
        return;
    }
    // This copies the pair, so type and amount remain usable for the payment and the reply after
    // the entry is erased.
    const auto [type, amount] = found->second;
    held->unclaimedRewards.erase(found);
    // Gems and chips go to the account, keys to the economy record. A type other than "gem" or
    // "key" is paid as chips.
    if (type == "gem")
        account->gems += static_cast<int>(amount);
    else if (type == "key")
        held->keys += static_cast<int>(amount);
    else
        account->chips += amount;
    context.Reply({ { "_c", "us_13" }, { "result", 0 }, { "reward", RewardJson(id, type, amount) } });
    // Both balances are sent whatever the type was, so the client needs no rule for which one
    // changed.
    context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
    context.Reply({ { "_c", "us_5" }, { "gems", account->gems } });
}

// "us_32": a vault for its keys, paying chips drawn within its range.
void UnlockVault(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    const int vaultId = request.contains("vault_id") && request["vault_id"].is_number_integer() ? request["vault_id"].get<int>() : 0;
    // Stays null when no vault has the requested id, which the checks below use to choose the
    // error.
    const Vault* vault = nullptr;
    for (const auto& candidate : Vaults)
        if (candidate.id == vaultId)
            vault = &candidate;
    EconomyAccount* held = account ? &EconomyFor(context.state).Of(account->id) : nullptr;
    // The order matters: both pointers are tested before the key count is read through them.
    // Nothing has been taken from the player at this point.
    if (!held || !vault || held->keys < vault->tokens) {
        // An unknown vault gives NotFound. A missing account and too few keys both give
        // NotEnoughKeys.
        context.Reply({ { "_c", "us_32" }, { "result", !vault ? NotFound : NotEnoughKeys } });
        return;
    }
    held->keys -= vault->tokens;
    // Drawing in thousands keeps the prize round. Bronze draws from 5 to 20 with both ends
    // included, so it pays 5000, 6000 and so on up to 20000.
    std::uniform_int_distribution<int64_t> draw(vault->rewardMin / 1000, vault->rewardMax / 1000);
    const int64_t won = draw(EconomyFor(context.state).random) * 1000;
    account->chips += won;
    context.Reply({ { "_c", "us_32" }, { "result", 0 }, { "vault_id", vault->id }, { "reward", won }, { "tokens", held->keys } });
    context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
}

}

json RewardSections(const Account& account, ServerState& state)
{
    json vaults = json::array();
    for (const auto& vault : Vaults)
        vaults.push_back({ { "id", vault.id }, { "color", vault.color }, { "reward_min", vault.rewardMin },
            { "reward_max", vault.rewardMax }, { "tokens", vault.tokens } });
    // The key count comes from the same economy record that UnlockVault spends from, so the price
    // and the means to pay it are sent together.
    return { { "vaults", vaults }, { "reward_tokens", EconomyFor(state).Of(account.id).keys } };
}

void RegisterRewardHandlers(HandlerRegistry& registry)
{
    // These handlers are registered without a sign-in wrapper because each one tests the account
    // itself and replies even when there is none.
    registry.Add("us_14", GetRewards);
    registry.Add("us_13", ClaimReward);
    registry.Add("us_32", UnlockVault);
}

}

#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Account;
struct ServerState;
class Lobby;
class HandlerRegistry;
class HandlerContext;

struct StoreProduct {
    int id { 0 };
    std::string name;
    int64_t amount { 0 };
    std::string storeProductId;
    int category { 0 }; // 1 chips, 2 gems
    int price { 0 };
    std::string priceLabel;
    int tier { 1 };
    int vipPoints { 0 };
};

// A chest an account holds in one of its four slots.
struct HeldChest {
    int id { 0 };
    int chestId { 0 };
    int index { 0 };
    bool unlocking { false };
    std::chrono::steady_clock::time_point startedAt {};
    std::chrono::steady_clock::time_point readyAt {};
};

// What the economy keeps of one account for the life of the process.
struct EconomyAccount {
    std::vector<HeldChest> chests;
    bool chestsGiven { false };
    // The daily streak: the day last claimed (1 to 7) and when.
    int dailyDay { 1 };
    bool dailyClaimed { false };
    std::chrono::steady_clock::time_point dailyClaimedAt;
    bool adBonusClaimed { false };
    // Orders made by "ia_1": order id -> store product id.
    std::map<std::string, std::string> orders;
    // Transactions already paid out; a second verification of one pays nothing again.
    std::set<std::string> paidTransactions;
    int64_t piggyDeposit { 150000 };
    int vipPoints { 0 };
    // The lucky wheel: when the next free spin comes (none: now) and the unspent mega
    // spin tokens as token id -> mega spin id.
    std::optional<std::chrono::steady_clock::time_point> nextFreeSpinAt;
    std::map<int, int> megaSpinTokens;
    // Keys to spend on vaults, and rewards held until claimed (id -> type and amount).
    int keys { 12 };
    // Watch and win: the step to watch next, and when a completed ladder starts again.
    int watchWinStep { 0 };
    std::optional<std::chrono::steady_clock::time_point> watchWinRenewsAt;
    std::map<int, std::pair<std::string, int64_t>> unclaimedRewards;
};

// The development server's shop: chip and gem packs and the piggy bank offer, with the
// store key its receipts are checked with.
class Economy final {
public:
    static constexpr int PiggyId = 1;
    static constexpr int PiggyTier = 1;
    static constexpr int64_t PiggyMinDeposit = 100000;
    static constexpr int64_t PiggyMaxDeposit = 400000;
    static constexpr const char* PiggyStoreId = "gin.piggy.1";
    static constexpr const char* PiggyPriceLabel = "4.99";

    Economy();

    const std::vector<StoreProduct>& Products() const { return _products; }
    const StoreProduct* FindProduct(const std::string& storeProductId) const;
    EconomyAccount& Of(int profileId) { return _accounts[profileId]; }
    // The account's held chests; a new guest starts with two locked ones.
    std::vector<HeldChest>& ChestsOf(int profileId);
    std::map<int, EconomyAccount>& Accounts() { return _accounts; }

    nlohmann::json ShopJson() const;
    nlohmann::json PiggyJson(int profileId);
    // The catalogue, with the lobby's templates each kind drops at, and the account's held chests.
    nlohmann::json ChestsJson(int profileId, const Lobby& lobby);
    nlohmann::json DailyBonusJson(int profileId);

    std::string signingKey;
    std::mt19937 random { std::random_device {}() };
    int nextChestId { 1 };
    int nextMegaSpinTokenId { 1 };

private:
    void GiveStartingChests(EconomyAccount& held);

    std::vector<StoreProduct> _products;
    std::map<int, EconomyAccount> _accounts;
};

// The economy made on first use.
Economy& EconomyFor(ServerState& state);
// A won match's "g_8" carries "chest_drop_result": the account's first free slot takes a
// chest of a kind that drops at the match's template, pushed with "che_3" right after the
// "g_8"; with all four slots taken the result says so and nothing drops.
void DropChestAtMatchEnd(HandlerContext& context, int templateId, std::vector<nlohmann::json>& messages);
void RegisterChestHandlers(HandlerRegistry& registry);
void RegisterDailyBonusHandlers(HandlerRegistry& registry);
void RegisterWheelHandlers(HandlerRegistry& registry);
void RegisterRewardHandlers(HandlerRegistry& registry);
void RegisterWatchWinHandlers(HandlerRegistry& registry);
nlohmann::json WatchWinSection(const Account& account, ServerState& state);
enum class VipBenefit { Daily, Wheel };
// The extra the account's VIP level adds to a daily bonus or a free wheel prize.
int64_t VipBonus(const EconomyAccount& held, VipBenefit benefit, int64_t amount);
// The authorize reply's "vip_levels" and "vip_points".
nlohmann::json VipSections(const Account& account, ServerState& state);
// The authorize reply's "vaults" and "reward_tokens".
nlohmann::json RewardSections(const Account& account, ServerState& state);
// The mega spin sold under a store product id; 0 for none.
int MegaSpinSoldAs(const std::string& storeProductId);
// A verified mega spin purchase: one token more, pushed with "ia_7".
void GiveMegaSpin(HandlerContext& context, const Account& account, int megaSpinId);
nlohmann::json LuckyWheelSection(const Account& account, ServerState& state);
// The authorize reply's economy sections, keyed as the reply keys them.
nlohmann::json EconomySections(const Account& account, ServerState& state);

// The authorize reply's "shop" and "piggy_bank".
nlohmann::json ShopSection(ServerState& state);
nlohmann::json PiggyBankSection(const Account& account, ServerState& state);

}

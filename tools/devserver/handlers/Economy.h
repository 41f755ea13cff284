#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Account;
struct ServerState;
class HandlerRegistry;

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
    std::map<int, EconomyAccount>& Accounts() { return _accounts; }

    nlohmann::json ShopJson() const;
    nlohmann::json PiggyJson(int profileId);
    // The catalogue and the account's held chests; a new guest starts with two locked ones.
    nlohmann::json ChestsJson(int profileId);
    nlohmann::json DailyBonusJson(int profileId);

    std::string signingKey;
    std::mt19937 random { std::random_device {}() };
    int nextChestId { 1 };

private:
    void GiveStartingChests(EconomyAccount& held);

    std::vector<StoreProduct> _products;
    std::map<int, EconomyAccount> _accounts;
};

// The economy made on first use.
Economy& EconomyFor(ServerState& state);
void RegisterChestHandlers(HandlerRegistry& registry);
void RegisterDailyBonusHandlers(HandlerRegistry& registry);
// The authorize reply's economy sections, keyed as the reply keys them.
nlohmann::json EconomySections(const Account& account, ServerState& state);

// The authorize reply's "shop" and "piggy_bank".
nlohmann::json ShopSection(ServerState& state);
nlohmann::json PiggyBankSection(const Account& account, ServerState& state);

}

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Account;
struct ServerState;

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

// What the economy keeps of one account for the life of the process.
struct EconomyAccount {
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

    nlohmann::json ShopJson() const;
    nlohmann::json PiggyJson(int profileId);

    std::string signingKey;

private:
    std::vector<StoreProduct> _products;
    std::map<int, EconomyAccount> _accounts;
};

// The authorize reply's "shop" and "piggy_bank".
nlohmann::json ShopSection(ServerState& state);
nlohmann::json PiggyBankSection(const Account& account, ServerState& state);

}

#pragma once

#include "platform/Billing.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// The free wheel's timer as the server counted it when it sent the record.
struct LuckyWheelProgress {
    int64_t NextFreeSpinIn { 0 };

    bool IsFreeSpinAvailable() const { return NextFreeSpinIn <= 0; }
    static LuckyWheelProgress FromJson(const nlohmann::json& object);
};

// One slot of a wheel, and the reward a spin won.
struct LuckyWheelReward {
    int32_t Id { 0 };
    int64_t RewardAmount { 0 };
    std::string RewardType;
    bool IsMega { false };
    int32_t MegaSpinId { 0 };

    static LuckyWheelReward FromJson(const nlohmann::json& object);
    // Elements up to the first that fails to parse (logged).
    static std::vector<LuckyWheelReward> FromJArray(const nlohmann::json& array);
};

// One purchasable mega wheel of the catalogue.
struct MegaSpin {
    int32_t Id { 0 };
    std::string DisplayName;
    int32_t Tier { 0 };
    std::vector<LuckyWheelReward> Rewards;
    std::optional<std::string> IosPriceLabel;
    std::optional<std::string> IosIapId;
    std::optional<std::string> AndroidPriceLabel;
    std::optional<std::string> AndroidIapId;
    platform::BillingProductPtr BillingProduct;

    // The definition id under which the shop declares the mega spin to the billing kit.
    std::string IdForStore() const { return "MegaSpin_" + std::to_string(Id); }
    // The store id and price label of the platform the client runs as; every platform but
    // iOS buys as Android does.
    std::string PlatformSpecificIapId() const;
    std::string PlatformSpecificPriceLabel() const;
    int64_t MaxReward() const;

    static std::shared_ptr<MegaSpin> FromJson(const nlohmann::json& object);
    static std::vector<std::shared_ptr<MegaSpin>> FromJArray(const nlohmann::json& array);
};

using MegaSpinPtr = std::shared_ptr<MegaSpin>;

// One owned, unspent mega spin token.
struct UserMegaSpin {
    int32_t Id { 0 };
    int32_t MegaSpinId { 0 };

    static UserMegaSpin FromJson(const nlohmann::json& object);
    static std::vector<UserMegaSpin> FromJArray(const nlohmann::json& array);
};

}

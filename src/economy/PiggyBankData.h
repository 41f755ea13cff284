#pragma once

#include "platform/Billing.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace qb {

// The piggy bank offer: chips saved by the server, breakable from MinDeposit on by
// buying it through the store.
struct PiggyBankData {
    int32_t Id { 0 };
    int32_t Tier { 0 };
    std::string IapId;
    int64_t MinDeposit { 0 };
    int64_t Deposit { 0 };
    int64_t MaxDeposit { 0 };
    std::string PriceLabel;
    platform::BillingProductPtr BillingProduct;

    bool IsUnlockEnabled() const { return Deposit >= MinDeposit; }
    int64_t RequiredChipsForUnlocking() const { return MinDeposit - Deposit; }
    bool IsFull() const { return Deposit >= MaxDeposit; }
    // A capacity of 0 (or a minimum equal to the capacity) cannot be divided by: the
    // ratios then read as full once the deposit reaches it, else empty.
    float DepositRatio() const;
    float MinDepositRatio() const;
    float FillProgressFromMinDeposit() const;
    // 0 for a minimum of 0.
    int32_t ExtraChipsPercentage() const;
    std::string IdForStore() const { return "Piggy_" + std::to_string(Id); }
    std::string Name() const { return "Piggy Bank " + std::to_string(Tier); }

    // Every key is required; a missing one throws.
    static PiggyBankData FromJson(const nlohmann::json& object);
};

}

/*
 * Derives the piggy bank's ratios and extra percentage from its chip amounts, and reads the offer
 * from JSON. The ratios share one guard for divisors that are not positive.
 */
#include "economy/PiggyBankData.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

#include <algorithm>

namespace qb {

namespace {

// A ratio whose divisor is not positive: logged once per call, full when reached.
float GuardedRatio(int64_t part, int64_t whole, const char* name)
{
    if (whole <= 0) {
        engine::Debug::LogError(std::string("PiggyBankData.") + name + ": the divisor is " + std::to_string(whole));
        return part >= whole ? 1.0f : 0.0f;
    }
    return static_cast<float>(part) / static_cast<float>(whole);
}

}

float PiggyBankData::DepositRatio() const
{
    // Caps an overfull bank at 1, and settles a positive deposit with a capacity of 0 before the
    // guard can log it.
    if (Deposit > MaxDeposit)
        return 1;
    return GuardedRatio(Deposit, MaxDeposit, "DepositRatio");
}

float PiggyBankData::MinDepositRatio() const { return GuardedRatio(MinDeposit, MaxDeposit, "MinDepositRatio"); }

float PiggyBankData::FillProgressFromMinDeposit() const
{
    // The two checks keep the result within 0 to 1. With a minimum of 200, a maximum of 1000 and a
    // deposit of 600, it is 400 / 800 = 0.5.
    if (Deposit < MinDeposit)
        return 0;
    if (Deposit > MaxDeposit)
        return 1;
    return GuardedRatio(Deposit - MinDeposit, MaxDeposit - MinDeposit, "FillProgressFromMinDeposit");
}

int32_t PiggyBankData::ExtraChipsPercentage() const
{
    if (MinDeposit <= 0) {
        engine::Debug::LogError("PiggyBankData.ExtraChipsPercentage: the minimum deposit is " + std::to_string(MinDeposit));
        return 0;
    }
    // A minimum of 1000 and a deposit of 1500 give 50. Below the minimum the result is negative: a
    // deposit of 500 gives -50. The cast drops the fraction.
    const float extra = static_cast<float>(std::min(Deposit, MaxDeposit) - MinDeposit) / static_cast<float>(MinDeposit) * 100.0f;
    return static_cast<int32_t>(extra);
}

PiggyBankData PiggyBankData::FromJson(const nlohmann::json& object)
{
    // BillingProduct does not come from the JSON and keeps its default.
    PiggyBankData piggy;
    piggy.Id = JsonExtensions::GetInt(object, "id");
    piggy.Tier = JsonExtensions::GetInt(object, "tier");
    piggy.Deposit = JsonExtensions::GetLong(object, "deposit");
    piggy.MinDeposit = JsonExtensions::GetLong(object, "min_deposit");
    piggy.MaxDeposit = JsonExtensions::GetLong(object, "max_deposit");
    piggy.PriceLabel = JsonExtensions::GetString(object, "price_label");
    piggy.IapId = JsonExtensions::GetString(object, "android_iap_id");
    return piggy;
}

}

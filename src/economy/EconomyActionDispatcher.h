#pragma once

#include "economy/DailyBonus.h"
#include "engine/Event.h"
#include "foundation/StaticInstance.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qb {

// Handles the economy's messages while enabled: balance refreshes, store orders and
// purchase verdicts, the piggy bank, the chests, the lucky wheel, held rewards and vaults.
// Codes of other families are ignored.
class EconomyActionDispatcher final : public StaticInstance<EconomyActionDispatcher> {
public:
    // Every "us_36" reply, with its result (1 when the reply has none).
    static inline engine::Event<int> WhenPiggyBroken;
    // "us_38" and "us_43", raised after the chips are set.
    static inline engine::Event<const DailyBonusRewardData&, int64_t /*vipBonus*/> WhenDailyBonusClaimed;
    static inline engine::Event<int /*result*/> WhenDailyBonusClaimFailed;
    static inline engine::Event<const DailyBonusRewardData&> WhenDailyBonusAdRewardClaimed;
    // A successful "us_32", raised after the keys left are set.
    static inline engine::Event<int32_t /*vaultId*/, int64_t /*chips*/> WhenVaultUnlocked;
    // The result of a refused "che_1" that means the player lacks the gems; others are plain failures.
    static constexpr int ChestNotEnoughGems = 80008001;

    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override { _onReadMessage.Reset(); }

private:
    static void HandleOrderCreated(const nlohmann::json& message);
    static void HandlePurchaseVerified(const nlohmann::json& message);
    static void HandlePiggyProgress(const nlohmann::json& message);
    static void HandlePiggyPurchased(const nlohmann::json& message);
    static void HandleChestOpened(const nlohmann::json& message);
    static void ChestOpenRefused(int result);
    static void HandleChestUnlocked(const nlohmann::json& message);
    static void HandleDailyBonusClaimed(const nlohmann::json& message);
    static void HandleDailyBonusAdRewardClaimed(const nlohmann::json& message);
    static void HandleLuckyWheel(const std::string& code, const nlohmann::json& message);
    static void HandleUnclaimedRewards(const nlohmann::json& message);
    static void HandleRewardClaimed(const nlohmann::json& message);
    static void HandleVaultUnlocked(const nlohmann::json& message);

    engine::Subscription _onReadMessage;
};

}

#pragma once

#include "lobby/LobbyEconomy.h"
#include "lobby/LobbyFeatureStates.h"

#include <nlohmann/json.hpp>

namespace qb {

// The lobby's wheel and piggy-bank buttons read the lucky wheel and the shop's piggy bank.
class LobbyEconomyAnswer final : public LobbyEconomy {
public:
    int32_t HandsRequiredToUnlockFreeSpin() const override;
    bool IsFreeLuckyWheelLocked() const override;
    int32_t HandsLeftToUnlockLuckyWheel() const override;
    bool IsFreeLuckyWheelAvailable() const override;
    TimePoint NextFreeAvailableAtDate() const override;
    engine::Subscription WhenLuckyWheelProgressUpdated(std::function<void()> updated) override;
    std::optional<PiggyState> PiggyBank() const override;
};

// The lobby's daily-bonus, VIP, reward-centre and watch-and-win buttons read the account's
// streak, the VIP ladder, the vaults and the watch-and-win ladder.
class LobbyRewardStatesAnswer final : public LobbyRewardStates {
public:
    std::optional<DailyBonusState> DailyBonus() const override;
    std::optional<int32_t> VipTier() const override;
    std::optional<VipProgress> VipLevelProgress() const override;
    int32_t MinTokensForVault() const override;
    bool IsWatchWinCompleted() const override;
    int32_t WatchWinStepsLeft() const override;
    engine::Subscription WhenWatchWinProgressed(std::function<void()> progressed) override;

private:
    // The streak's next time is sent as a delay; it is dated once per record received, so
    // that the button's countdown does not start over on every visit.
    mutable nlohmann::json _datedRecord;
    mutable DailyBonusState _dated;
};

}

/*
 * Answers the lobby's questions from the economy's managers, looked up afresh on each call, so no
 * pointer to a manager is kept here. When a manager or its data is absent, each query has a
 * fallback that offers the player nothing: locked, unavailable, no value or already completed.
 */
#include "economy/LobbyEconomyAnswer.h"

#include "account/UserManager.h"
#include "economy/DailyBonus.h"
#include "economy/ShopManager.h"
#include "economy/rewards/RewardManager.h"
#include "economy/vip/VipManager.h"
#include "economy/watchwin/WatchWinManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "ui/CountdownText.h"

namespace qb {

int32_t LobbyEconomyAnswer::HandsRequiredToUnlockFreeSpin() const { return LuckyWheelManager::HandsRequiredToUnlockFreeSpin; }

bool LobbyEconomyAnswer::IsFreeLuckyWheelLocked() const
{
    // A missing wheel counts as locked, in step with HandsLeftToUnlockLuckyWheel, which then
    // reports the full number of hands.
    auto* wheel = LuckyWheelManager::Instance();
    return !wheel || wheel->IsFreeLuckyWheelLocked();
}

int32_t LobbyEconomyAnswer::HandsLeftToUnlockLuckyWheel() const
{
    auto* wheel = LuckyWheelManager::Instance();
    return wheel ? wheel->HandsLeftToUnlockLuckyWheel() : LuckyWheelManager::HandsRequiredToUnlockFreeSpin;
}

bool LobbyEconomyAnswer::IsFreeLuckyWheelAvailable() const
{
    auto* wheel = LuckyWheelManager::Instance();
    return wheel && wheel->IsFreeLuckyWheelAvailable();
}

LobbyEconomy::TimePoint LobbyEconomyAnswer::NextFreeAvailableAtDate() const
{
    auto* wheel = LuckyWheelManager::Instance();
    // Without a wheel the time is now, so a countdown has nothing to run down; availability is
    // still reported as false.
    return wheel ? wheel->NextFreeAvailableAtDate() : CountdownText::Now();
}

engine::Subscription LobbyEconomyAnswer::WhenLuckyWheelProgressUpdated(std::function<void()> updated)
{
    // The event is static, so subscribing needs no manager instance.
    return LuckyWheelManager::OnLuckyWheelProgressUpdated.Subscribe(std::move(updated));
}

std::optional<LobbyEconomy::PiggyState> LobbyEconomyAnswer::PiggyBank() const
{
    auto* shop = ShopManager::Instance();
    // No value means there is no offer at all, which differs from an offer that is not yet
    // breakable.
    if (!shop || !shop->PiggyBank)
        return std::nullopt;
    return PiggyState { .breakable = shop->PiggyBank->IsUnlockEnabled(), .full = shop->PiggyBank->IsFull() };
}

std::optional<LobbyRewardStates::DailyBonusState> LobbyRewardStatesAnswer::DailyBonus() const
{
    auto* user = UserManager::Instance();
    if (!user || !user->DailyBonusProgress)
        return std::nullopt;
    const auto& record = *user->DailyBonusProgress;
    const auto progress = DailyBonusProgress::FromJson(record);
    // FromJson is run on each call, but its date is kept only when the record differs from the
    // last one. A delay of 60 seconds first read at 12:00:00 stays dated 12:01:00 when read again
    // at 12:00:30, instead of moving to 12:01:30.
    if (record != _datedRecord) {
        _datedRecord = record;
        _dated.nextAvailable = progress.NextAvailableDate;
    }
    // Readiness sits outside the check and is refreshed on each call.
    _dated.ready = progress.IsRewardReady;
    return _dated;
}

std::optional<int32_t> LobbyRewardStatesAnswer::VipTier() const
{
    auto* vip = VipManager::Instance();
    const auto level = vip ? vip->CurrentVipLevelData() : nullptr;
    if (!level)
        return std::nullopt;
    return level->Tier;
}

std::optional<LobbyRewardStates::VipProgress> LobbyRewardStatesAnswer::VipLevelProgress() const
{
    auto* vip = VipManager::Instance();
    auto* user = UserManager::Instance();
    // Both managers are needed: one supplies the level, the other the points measured against it.
    const auto level = vip && user ? vip->CurrentVipLevelData() : nullptr;
    if (!level)
        return std::nullopt;
    return VipProgress { .progress = level->CurrentProgress(user->VipPoints()), .isMax = level->IsMax };
}

int32_t LobbyRewardStatesAnswer::MinTokensForVault() const
{
    auto* rewards = RewardManager::Instance();
    // The largest int32_t serves as a threshold that a token count cannot exceed while the vaults
    // are unknown.
    return rewards ? rewards->MinTokensForVault : std::numeric_limits<int32_t>::max();
}

bool LobbyRewardStatesAnswer::IsWatchWinCompleted() const
{
    auto* watchWin = WatchWinManager::Instance();
    // A missing ladder reads as completed, which agrees with the 0 steps left below.
    return !watchWin || watchWin->IsCompleted();
}

int32_t LobbyRewardStatesAnswer::WatchWinStepsLeft() const
{
    auto* watchWin = WatchWinManager::Instance();
    return watchWin ? watchWin->StepsLeft() : 0;
}

engine::Subscription LobbyRewardStatesAnswer::WhenWatchWinProgressed(std::function<void()> progressed)
{
    // The lobby's callback takes no argument, so the step is dropped; moving the callback into the
    // lambda keeps it alive with the handler.
    return WatchWinManager::OnUserProgressed.Subscribe([progressed = std::move(progressed)](const WatchWinStep&) { progressed(); });
}

}

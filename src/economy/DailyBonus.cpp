/*
 * Turns the server's daily bonus JSON into reward days and a streak state, and derives from them
 * what a tile shows: its status, its VIP extra and its picture index. Parsing runs in two stages,
 * the reward list first and the streak state second, and a failure in either is logged rather than
 * thrown to the caller. The other functions are plain calculations on values already read.
 */
#include "economy/DailyBonus.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "ui/CountdownText.h"

#include <algorithm>

namespace qb {

using nlohmann::json;

DailyBonusRewardData DailyBonusRewardData::FromJson(const json& object)
{
    DailyBonusRewardData day;
    day.Day = JsonExtensions::GetInt(object, "day_index");
    day.RewardAmount = JsonExtensions::GetInt(object, "reward_amount");
    day.RewardType = JsonExtensions::GetString(object, "reward_type");
    return day;
}

// With Day at 3, day 2 is Completed, 3 is Today, 4 is Tomorrow and 5 onwards is Next.
DailyBonusStatus DailyBonusProgress::StatusOf(int32_t day) const
{
    if (day < Day)
        return DailyBonusStatus::Completed;
    if (day == Day)
        return DailyBonusStatus::Today;
    if (day == Day + 1)
        return DailyBonusStatus::Tomorrow;
    return DailyBonusStatus::Next;
}

DailyBonusProgress DailyBonusProgress::FromJson(const json& object)
{
    DailyBonusProgress progress;
    // A missing or non-array "rewards" throws here. The half-read list is dropped and the state is
    // not read, so the caller gets an empty default record.
    try {
        for (const json& day : object.at("rewards").get_ref<const json::array_t&>())
            progress.Rewards.push_back(DailyBonusRewardData::FromJson(day));
    } catch (const std::exception& error) {
        progress.Rewards.clear();
        engine::Debug::LogException(error, "Exception at DailyBonusProgress.FromJson");
        return progress;
    }
    // A failure in this stage keeps the rewards, along with the state fields assigned before the
    // throw; the rest stay at their defaults.
    try {
        const json& state = object.at("progress");
        progress.NextAvailableIn = JsonExtensions::GetInt(state, "next_available_in");
        // The server sends a wait in milliseconds; the moment it ends is counted from the time of
        // parsing.
        progress.NextAvailableDate = CountdownText::Now() + std::chrono::milliseconds(progress.NextAvailableIn);
        progress.Day = JsonExtensions::GetInt(state, "day_index");
        progress.IsRewardReady = JsonExtensions::GetBool(state, "is_reward_ready");
        progress.IsAdBonusClaimable = JsonExtensions::GetBool(state, "is_ad_bonus_collectable");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at DailyBonusProgress.FromJson");
    }
    return progress;
}

int32_t GetVipReward(const DailyBonusRewardData& day, std::optional<int32_t> dailyRewardPercent)
{
    if (!dailyRewardPercent)
        return 0;
    // 333 chips at 10 percent give 33.3, which the cast cuts to 33.
    return static_cast<int32_t>(static_cast<float>(day.RewardAmount) * static_cast<float>(*dailyRewardPercent) / 100.0f);
}

size_t DaySpriteIndex(int32_t day, size_t count)
{
    // Tested first because count - 1 would wrap round on an unsigned zero.
    if (count == 0)
        return 0;
    // Must come before the cast to size_t, which would turn a negative day into a huge index and
    // pick the last picture.
    if (day <= 0) {
        engine::Debug::LogError("Daily bonus day " + std::to_string(day) + " has no picture; the first is shown");
        return 0;
    }
    return std::min<size_t>(static_cast<size_t>(day - 1), count - 1);
}

}

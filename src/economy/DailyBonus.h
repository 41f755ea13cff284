#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// One day of the streak; also the reward of a claim.
struct DailyBonusRewardData {
    int32_t Day { 0 };
    int32_t RewardAmount { 0 };
    std::string RewardType;

    static DailyBonusRewardData FromJson(const nlohmann::json& object);
};

enum class DailyBonusStatus { Completed = 0, Today = 1, Next = 2, Tomorrow = 3 };

// The streak as the server keeps it: its days, the day reached, whether today's reward is
// ready and when the next one will be.
struct DailyBonusProgress {
    using Clock = std::chrono::system_clock;

    std::vector<DailyBonusRewardData> Rewards;
    int32_t NextAvailableIn { 0 };
    Clock::time_point NextAvailableDate;
    int32_t Day { 0 };
    bool IsRewardReady { false };
    bool IsAdBonusClaimable { false };

    DailyBonusStatus StatusOf(int32_t day) const;

    // A failure is logged; the record read so far is returned.
    static DailyBonusProgress FromJson(const nlohmann::json& object);
};

// The VIP extra of one day: the day's amount times the level's percentage, truncated.
int32_t GetVipReward(const DailyBonusRewardData& day, std::optional<int32_t> dailyRewardPercent);

// The index of a day's picture among `count`: day 1 the first, every day from `count` on the
// last; a day of 0 or below (never sent by the server) takes the first, logged.
size_t DaySpriteIndex(int32_t day, size_t count);

}

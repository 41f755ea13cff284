/*
 * Reads levels and level rewards from JSON and works out how far an XP total is through a level. A
 * bad required key throws out of either single-record reader; the list reader alone catches it and
 * returns what it had read so far. NextLevel stays empty here, since one record can't know its
 * neighbour.
 */
#include "progression/Level.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

namespace qb {

using J = JsonExtensions;

std::shared_ptr<Level> Level::FromJson(const nlohmann::json& json)
{
    auto level = std::make_shared<Level>();
    level->Id = J::GetInt(json, "id");
    level->RewardType = J::GetString(json, "reward_type");
    // Absent next_xp and is_max become 0 and false instead of throwing.
    level->NextXp = J::GetInt(json, "next_xp", 0);
    level->IsMax = J::GetBool(json, "is_max", false);
    level->Reward = J::GetInt(json, "reward");
    level->MinXp = J::GetInt(json, "min_xp");
    return level;
}

std::string Level::Name() const { return "Level " + std::to_string(Id); }

float Level::GetProgressPercentage(int32_t xp) const
{
    // Tested before the span, because a top level may have no next_xp: with MinXp 500 its span
    // would be -500.
    if (IsMax)
        return 1;
    // Widened before subtracting so extreme values can't overflow. With MinXp 100 and NextXp 300,
    // 150 XP gives 50 / 200 = 0.25 and 350 XP gives 1.25.
    const int64_t span = int64_t { NextXp } - MinXp;
    if (span == 0) {
        // A level that begins where the next one does has no span to divide by: it is
        // done once reached.
        engine::Debug::LogError(Name() + " has no XP span (next XP equals its minimum)");
        return xp >= MinXp ? 1.0f : 0.0f;
    }
    return static_cast<float>(int64_t { xp } - MinXp) / static_cast<float>(span);
}

LevelReward LevelReward::FromJson(const nlohmann::json& json)
{
    LevelReward reward;
    reward.RewardType = J::GetString(json, "reward_type");
    reward.Reward = J::GetInt(json, "reward");
    reward.LevelId = J::GetInt(json, "level_id");
    return reward;
}

std::vector<LevelReward> LevelReward::FromJArray(const nlohmann::json* array)
{
    std::vector<LevelReward> rewards;
    if (!array)
        return rewards;
    try {
        for (const auto& element : *array)
            rewards.push_back(FromJson(element));
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
    return rewards;
}

std::string LevelReward::ToString() const
{
    return "Level " + std::to_string(LevelId) + ": " + std::to_string(Reward) + " " + RewardType;
}

}

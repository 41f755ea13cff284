#include "foundation/UnclaimedRewardData.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

namespace qb {

UnclaimedRewardData UnclaimedRewardData::FromJson(const nlohmann::json& json)
{
    UnclaimedRewardData data;
    try {
        data.Id = JsonExtensions::GetInt(json, "id");
        data.Reward = JsonExtensions::GetLong(json, "reward");
        data.RewardType = JsonExtensions::TryGetString(json, "reward_type");
        data.Source = JsonExtensions::TryGetString(json, "source");
        data.Payload = JsonExtensions::TryGetString(json, "payload");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "UnclaimedRewardData.FromJson");
    }
    return data;
}

std::vector<UnclaimedRewardData> UnclaimedRewardData::FromJArray(const nlohmann::json& array)
{
    std::vector<UnclaimedRewardData> rewards;
    if (!array.is_array())
        return rewards;
    for (const auto& entry : array)
        rewards.push_back(FromJson(entry));
    return rewards;
}

}

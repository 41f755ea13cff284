#pragma once

#include "foundation/GenericReward.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// One reward the server holds for the player until it is claimed with its id.
struct UnclaimedRewardData {
    int32_t Id { 0 };
    int64_t Reward { 0 };
    std::optional<std::string> RewardType;
    std::optional<std::string> Source;
    std::optional<std::string> Payload;

    // A failure is logged and the partly filled record is kept.
    static UnclaimedRewardData FromJson(const nlohmann::json& json);
    // In order; null or an empty array gives an empty list.
    static std::vector<UnclaimedRewardData> FromJArray(const nlohmann::json& array);
    GenericReward ToGenericReward() const { return { RewardType.value_or(""), Reward }; }
};

}

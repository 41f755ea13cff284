#pragma once

#include "foundation/GenericReward.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// A reward the server holds for the player until it is claimed with its id. The source
// and payload are the server's own and are not read.
struct UnclaimedRewardData {
    std::optional<std::string> Payload;
    std::optional<std::string> Source;
    std::optional<std::string> RewardType;
    int64_t Reward { 0 };
    int32_t Id { 0 };

    GenericReward ToGenericReward() const { return GenericReward::CreateReward(Reward, RewardType.value_or("")); }

    // A record that fails to read is logged and returned as far as it was read.
    static UnclaimedRewardData FromJson(const nlohmann::json& object);
    // An absent (null) or empty array gives an empty list.
    static std::vector<UnclaimedRewardData> FromJArray(const nlohmann::json* array);
};

}

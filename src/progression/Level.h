#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// One rung of the experience ladder the server defines.
class Level final {
public:
    int32_t Id { 0 };
    std::string RewardType;
    int32_t NextXp { 0 };
    bool IsMax { false };
    int32_t Reward { 0 };
    int32_t MinXp { 0 };
    // The rung after this one; none for the last. Held, so a level kept from an older
    // ladder still reaches its own next rung.
    std::shared_ptr<const Level> NextLevel;

    // Throws on a missing or mistyped required key.
    static std::shared_ptr<Level> FromJson(const nlohmann::json& json);

    std::string Name() const;
    // The fraction of this level done at xp, not clamped; 1 for the top level.
    float GetProgressPercentage(int32_t xp) const;
};

// One level reward earned and not collected yet, or just granted.
struct LevelReward {
    std::string RewardType;
    int32_t Reward { 0 };
    int32_t LevelId { 0 };

    static LevelReward FromJson(const nlohmann::json& json);
    // Reads in order; the first element that fails is logged and ends the list.
    static std::vector<LevelReward> FromJArray(const nlohmann::json* array);

    bool IsChip() const { return RewardType == "chip"; }
    bool IsKey() const { return RewardType == "key"; }
    std::string ToString() const;
};

}

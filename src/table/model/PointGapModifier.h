#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace qb {

// The stake multipliers chosen by the final score gap.
struct PointGapModifier {
    int Id { 0 };
    // One multiplier per range.
    std::vector<int> Multipliers;
    // Lower bounds of the score-gap ranges, ascending.
    std::vector<int> Ranges;
    int Max { 0 };
    int LeaveMultiplier { 0 };

    // Never fails: a bad record is logged and returned as far as it was read.
    static PointGapModifier FromJson(const nlohmann::json& object);
    // Every element of an array in order; anything but an array reads as none.
    static std::vector<PointGapModifier> FromJsonArray(const nlohmann::json& array);
    // The multiplier of the highest range bound at or below the gap; 1 below every bound.
    int GetMultiplierForValue(int gap) const;
};

}

/*
 * Reads score-gap records and looks up the multiplier for a gap. Ranges and Multipliers are
 * parallel lists, paired by index, and the lookup relies on ascending bounds. When their lengths
 * differ both are emptied, after which the lookup answers 1 for every gap.
 */
#include "table/model/PointGapModifier.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "table/model/RecordReads.h"

namespace qb {

namespace {

// An absent or null list reads as empty; any other value must be an array of integers, or the
// throw ends up in FromJson's handler.
std::vector<int> ReadList(const nlohmann::json& object, const char* key)
{
    if (!object.contains(key) || object.at(key).is_null())
        return {};
    return RecordReads::Integers(object.at(key), key);
}

}

std::vector<PointGapModifier> PointGapModifier::FromJsonArray(const nlohmann::json& array)
{
    std::vector<PointGapModifier> modifiers;
    if (!array.is_array())
        return modifiers;
    for (const auto& element : array)
        modifiers.push_back(FromJson(element));
    return modifiers;
}

PointGapModifier PointGapModifier::FromJson(const nlohmann::json& object)
{
    PointGapModifier modifier;
    // Fields read before a throw are kept: a bad "leave" leaves Id and Max set, but
    // LeaveMultiplier at 0 rather than 2.
    try {
        modifier.Id = JsonExtensions::GetInt(object, "id");
        modifier.Max = JsonExtensions::GetInt(object, "max");
        modifier.LeaveMultiplier = JsonExtensions::GetInt(object, "leave", 2);
        modifier.Multipliers = ReadList(object, "multipliers");
        modifier.Ranges = ReadList(object, "ranges");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at PointGapModifier.FromJson");
    }
    // Each range needs its multiplier; without the pairing no multiplier can be trusted.
    if (modifier.Multipliers.size() != modifier.Ranges.size()) {
        engine::Debug::LogError("Point gap modifier " + std::to_string(modifier.Id) + " has "
            + std::to_string(modifier.Ranges.size()) + " ranges but " + std::to_string(modifier.Multipliers.size())
            + " multipliers; both dropped");
        modifier.Multipliers.clear();
        modifier.Ranges.clear();
    }
    return modifier;
}

int PointGapModifier::GetMultiplierForValue(int gap) const
{
    // Scanning from the end finds the highest bound first: with ranges 0, 50, 100 and multipliers
    // 1, 2, 3, a gap of 70 fails 100, meets 50 and gives 2.
    for (size_t i = Ranges.size(); i-- > 0;)
        if (Ranges[i] <= gap)
            return i < Multipliers.size() ? Multipliers[i] : 1;
    return 1;
}

}

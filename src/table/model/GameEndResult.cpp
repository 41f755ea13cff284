/*
 * Reads a match result from JSON key by key inside one try block, so the order of the reads
 * matters: when one throws, the fields after it keep their defaults.
 */
#include "table/model/GameEndResult.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

namespace qb {

GameEndResult GameEndResult::FromJson(const nlohmann::json& object)
{
    GameEndResult result;
    try {
        result.State = JsonExtensions::GetString(object, "state");
        result.PointGap = JsonExtensions::GetInt(object, "point_gap");
        result.PotMultiplier = JsonExtensions::GetInt(object, "pot_multiplier");
        result.TotalPot = JsonExtensions::GetLong(object, "total_pot");
        result.IsIdle = JsonExtensions::GetBool(object, "is_idle");
        result.IsCompleted = JsonExtensions::GetBool(object, "is_completed");
        result.WinnerPlId = JsonExtensions::GetInt(object, "winner_pl_id");
        const auto wins = object.find("wins");
        // A missing key yields end(), which must not be dereferenced, so absence is passed on as a
        // null pointer.
        result.WinSummaryData = WinSummaryData::FromJArray(wins == object.end() ? nullptr : &*wins);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at GameEndResult.FromJson");
    }
    return result;
}

}

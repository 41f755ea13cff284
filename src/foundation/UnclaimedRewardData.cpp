/*
 * Turns the server's JSON into reward records without letting a standard exception from one
 * element stop the rest of the list.
 */
#include "foundation/UnclaimedRewardData.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

namespace qb {

UnclaimedRewardData UnclaimedRewardData::FromJson(const nlohmann::json& object)
{
    UnclaimedRewardData record;
    try {
        // The order matters on failure: if the reward cannot be read, the id is kept, the amount
        // stays 0 and the text fields stay empty.
        record.Id = JsonExtensions::GetInt(object, "id");
        record.Reward = JsonExtensions::GetLong(object, "reward");
        record.RewardType = JsonExtensions::TryGetString(object, "reward_type");
        record.Source = JsonExtensions::TryGetString(object, "source");
        record.Payload = JsonExtensions::TryGetString(object, "payload");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at UnclaimedRewardData.FromJson");
    }
    return record;
}

std::vector<UnclaimedRewardData> UnclaimedRewardData::FromJArray(const nlohmann::json* array)
{
    std::vector<UnclaimedRewardData> records;
    if (!array || array->is_null())
        return records;
    if (!array->is_array()) {
        engine::Debug::LogError("Unclaimed rewards are not a list: " + array->dump());
        return records;
    }
    // A failed element still adds its partial record, so three elements give three records.
    for (const auto& element : *array)
        records.push_back(FromJson(element));
    return records;
}

}

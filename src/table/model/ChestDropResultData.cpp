/*
 * Reads the chest result of a finished game, where missing keys mean that no chest dropped and
 * slots are free.
 */
#include "table/model/ChestDropResultData.h"

#include "foundation/JsonExtensions.h"

namespace qb {

ChestDropResultData ChestDropResultData::FromJson(const nlohmann::json& object)
{
    ChestDropResultData result;
    result.AreSlotsFull = JsonExtensions::GetBool(object, "slots_full", false);
    result.ChestId = JsonExtensions::GetInt(object, "chest_id", -1);
    return result;
}

}

#include "table/model/TableData.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "table/model/RecordReads.h"

namespace qb {

namespace {

std::vector<int> ReadPassable(const nlohmann::json& object)
{
    std::vector<int> seats;
    if (!object.contains("passable"))
        return seats;
    try {
        const auto& passable = object.at("passable");
        if (!passable.is_array())
            throw RecordError("'passable' holds " + passable.dump() + ", not an array");
        for (const auto& element : passable) {
            auto seat = JsonExtensions::ReadInteger(element, "passable", 0, 1);
            if (!seat)
                throw RecordError("'passable' holds a seat other than 0 or 1");
            seats.push_back(static_cast<int>(*seat));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Bad passable seats in table data");
    }
    return seats;
}

}

TableData TableData::FromJson(const nlohmann::json& object)
{
    TableData table;
    table.Id = JsonExtensions::GetInt(object, "id");
    table.TargetPoints = JsonExtensions::GetInt(object, "target_points");
    table.Cost = JsonExtensions::GetLong(object, "cost");
    table.PointGapModifierId = JsonExtensions::GetInt(object, "point_gap_modifier_id");
    table.Players = Player::FromJsonArray(RecordReads::Array(object, "ps"));
    table.HasJokers = JsonExtensions::GetBool(object, "has_jokers", false);
    table.IsActive = JsonExtensions::GetBool(object, "is_active");
    if (!table.IsActive)
        return table;
    table.IsDiscardLocked = JsonExtensions::GetBool(object, "is_discard_locked");
    table.StackSize = JsonExtensions::GetInt(object, "stack_size");
    table.Discard = RecordReads::CardIds(object, "discard");
    table.CurrentPos = RecordReads::Seat(object, "cur_pos", 0);
    table.NextInStack = JsonExtensions::GetInt(object, "nc", 0);
    table.PassablePositions = ReadPassable(object);
    return table;
}

TableData TableData::FromTableListJson(const nlohmann::json& object)
{
    TableData table;
    table.Id = JsonExtensions::GetInt(object, "id");
    table.TargetPoints = JsonExtensions::GetInt(object, "target_points");
    table.Cost = JsonExtensions::GetLong(object, "cost");
    table.Players = Player::FromJsonArray(RecordReads::Array(object, "ps"));
    table.IsActive = JsonExtensions::GetBool(object, "is_active");
    table.HasJokers = JsonExtensions::GetBool(object, "has_jokers", false);
    return table;
}

}

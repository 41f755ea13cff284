/*
 * Builds table snapshots from the server's JSON, in a full form and a shorter one for lists. Both
 * read the terms and the players; the full form goes on to the cards and the turn only for an
 * active table. A field that is not read keeps its default.
 */
#include "table/model/TableData.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "table/model/RecordReads.h"

namespace qb {

namespace {

std::vector<int> ReadPassable(const nlohmann::json& object)
{
    // A bad seat refuses the whole table: a table applied without it would be wrong.
    std::vector<int> seats;
    // A missing key gives an empty list, not an error.
    if (!object.contains("passable"))
        return seats;
    const auto& passable = object.at("passable");
    if (!passable.is_array())
        throw RecordError("'passable' holds " + passable.dump().substr(0, 40) + ", not an array");
    for (const auto& element : passable) {
        // The number test comes first, so a string or null becomes no seat and throws below. With
        // [0, 2], the 0 is added, then 2 falls outside 0 to 1 and the whole read fails.
        auto seat = element.is_number() ? JsonExtensions::ReadInteger(element, "passable", 0, 1) : std::nullopt;
        if (!seat)
            throw RecordError("'passable' holds " + element.dump().substr(0, 40) + ", not a seat");
        seats.push_back(static_cast<int>(*seat));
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
    // An inactive table's snapshot ends here: Discard and PassablePositions stay unset rather than
    // empty, and the keys below may be absent.
    if (!table.IsActive)
        return table;
    table.IsDiscardLocked = JsonExtensions::GetBool(object, "is_discard_locked");
    table.StackSize = JsonExtensions::GetInt(object, "stack_size");
    table.Discard = RecordReads::CardIds(object, "discard");
    table.CurrentPos = RecordReads::Seat(object, "cur_pos", 0);
    // Without the key NextInStack stays unset, which differs from an id of 0.
    if (object.contains("nc"))
        table.NextInStack = JsonExtensions::GetInt(object, "nc");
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

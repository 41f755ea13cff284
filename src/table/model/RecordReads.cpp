/*
 * Reads card ids, seats and integer lists from JSON and throws RecordError on what it refuses
 * itself. Fail reports missing keys and wrong container types without logging; Refuse also logs,
 * for a value that was found but is unacceptable. Card lists pass through Array, Integers and
 * CheckCardId in turn, so a caller gets a complete list or an exception.
 */
#include "table/model/RecordReads.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

#include <limits>
#include <string>

namespace qb {

namespace {

[[noreturn]] void Refuse(std::string message)
{
    engine::Debug::LogError(message);
    throw RecordError(message);
}

[[noreturn]] void Fail(std::string message) { throw RecordError(message); }

// The result refers into the object and is valid only while that object lives unchanged. A value
// that is not an object counts as lacking the key.
const nlohmann::json& Require(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object() || !object.contains(key))
        Fail("Missing key '" + std::string(key) + "'");
    return object.at(std::string(key));
}

}

int RecordReads::CheckCardId(int id, std::string_view key)
{
    if (id < 0 || id > 53)
        Refuse("Refused card id " + std::to_string(id) + " under '" + std::string(key) + "': outside 0-53");
    return id;
}

int RecordReads::CheckSeat(int seat, std::string_view key)
{
    if (seat != 0 && seat != 1)
        Refuse("Refused seat " + std::to_string(seat) + " under '" + std::string(key) + "': not 0 or 1");
    return seat;
}

int RecordReads::CardId(const nlohmann::json& object, std::string_view key)
{
    // The limits are those of int, so the cast below loses nothing, and an id such as 60 still
    // reaches CheckCardId, whose message names it.
    auto id = JsonExtensions::ReadInteger(Require(object, key), key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!id)
        Refuse("Refused a card id under '" + std::string(key) + "' that is not a whole number");
    return CheckCardId(static_cast<int>(*id), key);
}

const nlohmann::json& RecordReads::Array(const nlohmann::json& object, std::string_view key)
{
    const auto& array = Require(object, key);
    if (!array.is_array())
        Fail("Key '" + std::string(key) + "' holds " + array.dump() + ", not an array");
    return array;
}

std::vector<int> RecordReads::Integers(const nlohmann::json& array, std::string_view key)
{
    // CardIdArray and outside callers come here without passing Array. Iterating a JSON number
    // yields the number itself, so without this check a bare 5 would read as a list of one.
    if (!array.is_array())
        Fail("Key '" + std::string(key) + "' holds " + array.dump() + ", not an array");
    std::vector<int> values;
    values.reserve(array.size());
    for (const auto& element : array) {
        auto value = JsonExtensions::ReadInteger(element, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!value)
            Refuse("Refused an element of '" + std::string(key) + "' that is not a 32-bit whole number");
        values.push_back(static_cast<int>(*value));
    }
    return values;
}

std::vector<int> RecordReads::CardIds(const nlohmann::json& object, std::string_view key)
{
    return CardIdArray(Array(object, key), key);
}

std::vector<int> RecordReads::CardIdArray(const nlohmann::json& array, std::string_view key)
{
    auto ids = Integers(array, key);
    // Only the range is checked: repeated ids pass, while one bad id refuses the whole list.
    for (int id : ids)
        CheckCardId(id, key);
    return ids;
}

int RecordReads::Seat(const nlohmann::json& object, std::string_view key)
{
    return CheckSeat(JsonExtensions::GetInt(object, key), key);
}

// The fallback is checked too, so passing -1 to mean no seat would throw when it is used.
int RecordReads::Seat(const nlohmann::json& object, std::string_view key, int fallback)
{
    return CheckSeat(JsonExtensions::GetInt(object, key, fallback), key);
}

}

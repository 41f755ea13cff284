#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace qb {

// A server value that a table record refuses; the read fails like one with a missing key.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict reads of the values the table records check. A missing key or a value of the
// wrong type throws as the strict JSON reads do; a value out of range is also logged.
class RecordReads final {
public:
    static int CardId(const nlohmann::json& object, std::string_view key);
    // A required array of card ids.
    static std::vector<int> CardIds(const nlohmann::json& object, std::string_view key);
    static std::vector<int> CardIdArray(const nlohmann::json& array, std::string_view key);
    static int Seat(const nlohmann::json& object, std::string_view key);
    static int Seat(const nlohmann::json& object, std::string_view key, int fallback);
    static int CheckSeat(int seat, std::string_view key);
    // Every element of a required array as a 32-bit integer.
    static std::vector<int> Integers(const nlohmann::json& array, std::string_view key);
    static const nlohmann::json& Array(const nlohmann::json& object, std::string_view key);

private:
    static int CheckCardId(int id, std::string_view key);
};

}

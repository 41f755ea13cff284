#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace qb {

// Parses one received message: exactly one JSON object. Anything else is logged as
// an error (without the message's text, which may hold private data) and gives none.
std::optional<nlohmann::json> ParseServerMessage(std::string_view text);

}

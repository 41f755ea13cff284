#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

// Parses one received message: exactly one JSON object, nested at most maxDepth levels.
// Anything else gives none, with what was wrong in failure (never the message's text,
// which may hold private data); the caller decides how to log it.
std::optional<nlohmann::json> ParseServerMessage(std::string_view text, size_t maxDepth, std::string& failure);

}

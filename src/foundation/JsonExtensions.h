#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

// Typed reads of a JSON object. A strict read throws nlohmann::json::exception when the
// key is absent or the value has another JSON type; the reads with a default differ
// only for an absent key. Reading from a value that is not an object always throws.
//
// Numbers are read exactly: an integer read of a fraction or of a value outside the
// target's range is logged as an error and gives the default (0 where none is given).
class JsonExtensions final {
public:
    static int32_t GetInt(const nlohmann::json& object, std::string_view key);
    static int32_t GetInt(const nlohmann::json& object, std::string_view key, int32_t fallback);

    static bool GetBool(const nlohmann::json& object, std::string_view key);
    static bool GetBool(const nlohmann::json& object, std::string_view key, bool fallback);

    // JSON null reads as the empty text, not as the default; TryGetString tells them apart.
    static std::string GetString(const nlohmann::json& object, std::string_view key);
    static std::string GetString(const nlohmann::json& object, std::string_view key, std::string_view fallback);
    static std::optional<std::string> TryGetString(const nlohmann::json& object, std::string_view key);

    static float GetFloat(const nlohmann::json& object, std::string_view key);
    static float GetFloat(const nlohmann::json& object, std::string_view key, float fallback);

    // Seconds to wait before a message is applied ("__d"); 0 when absent.
    static float GetDelay(const nlohmann::json& object);

    static int64_t GetLong(const nlohmann::json& object, std::string_view key);
    static int64_t GetLong(const nlohmann::json& object, std::string_view key, int64_t fallback);

    // The nested object, or null when the key is absent or holds JSON null.
    static const nlohmann::json* TryGetJson(const nlohmann::json& object, std::string_view key);

    // True for an absent key and for JSON null.
    static bool IsEmpty(const nlohmann::json& object, std::string_view key);

    // An exact integer of a JSON number, or nothing (with a logged error naming the key)
    // for a fraction or a value outside [min, max]. Throws for a non-number.
    static std::optional<int64_t> ReadInteger(const nlohmann::json& value, std::string_view key, int64_t min, int64_t max);
};

}

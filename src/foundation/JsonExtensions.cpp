/*
 * Reads values from nlohmann::json objects by key and converts them to C++ types, keeping apart a
 * missing key, a wrong JSON type and a number that does not fit. The strict getters look a key up
 * with Require, which throws when it is absent; the others use Find, whose nullptr selects the
 * default. A present value then goes through the same converter in both cases, so both judge its
 * type alike. The integer converters share ReadInteger and differ in the bounds they pass. No
 * state is kept between reads.
 */
#include "foundation/JsonExtensions.h"

#include "engine/Debug.h"

#include <cmath>
#include <limits>

namespace qb {

namespace {

using Json = nlohmann::json;

// Uses the library's own exception type, so one catch of nlohmann::json::exception covers these
// errors and the library's. Being noreturn, it can end a branch that yields no value.
[[noreturn]] void ThrowTypeError(std::string_view key, std::string_view expected, const Json& value)
{
    throw Json::type_error::create(302,
        "key '" + std::string(key) + "': expected " + std::string(expected) + ", found " + value.type_name(), nullptr);
}

// Needed because find() on a non-object simply reports "not found", which would make a malformed
// message look like one with an absent key and quietly give defaults.
void RequireObject(const Json& object)
{
    if (!object.is_object())
        throw Json::type_error::create(304, std::string("cannot read a key of a ") + object.type_name(), nullptr);
}

// The value under key; nullptr when absent. Throws when object is not an object.
const Json* Find(const Json& object, std::string_view key)
{
    RequireObject(object);
    auto found = object.find(key);
    // The pointer refers into object itself, so it is valid only while that object lives and the
    // entry is not removed.
    return found == object.end() ? nullptr : &*found;
}

const Json& Require(const Json& object, std::string_view key)
{
    if (const Json* value = Find(object, key))
        return *value;
    throw Json::out_of_range::create(403, "key '" + std::string(key) + "' not found", nullptr);
}

// Passing the int32_t limits as bounds makes the later narrowing cast lossless. With 3000000000
// the read gives nothing, and the fallback is returned.
int32_t ToInt(const Json& value, std::string_view key, int32_t fallback)
{
    auto read = JsonExtensions::ReadInteger(value, key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return read ? static_cast<int32_t>(*read) : fallback;
}

int64_t ToLong(const Json& value, std::string_view key, int64_t fallback)
{
    auto read = JsonExtensions::ReadInteger(value, key, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    return read ? *read : fallback;
}

// There is no conversion from numbers or null: 0, 1 and null throw here.
bool ToBool(const Json& value, std::string_view key)
{
    if (!value.is_boolean())
        ThrowTypeError(key, "a boolean", value);
    return value.get<bool>();
}

std::string ToText(const Json& value, std::string_view key)
{
    if (value.is_null())
        return {};
    if (!value.is_string())
        ThrowTypeError(key, "a string", value);
    return value.get<std::string>();
}

float ToFloat(const Json& value, std::string_view key, float fallback)
{
    if (!value.is_number())
        ThrowTypeError(key, "a number", value);
    const double number = value.get<double>();
    // Tested before the cast, because converting a double beyond the float range is undefined.
    // 1e39 exceeds the limit of about 3.4e38 and gives the fallback; lost precision within the
    // range is accepted.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        engine::Debug::LogError("JSON key '" + std::string(key) + "' holds " + value.dump() + ", beyond the float range");
        return fallback;
    }
    return static_cast<float>(number);
}

}

// Each number branch returns on success and otherwise falls through to the shared error log at the
// end. JSON null counts as a non-number and throws, even for a getter that has a default.
std::optional<int64_t> JsonExtensions::ReadInteger(const Json& value, std::string_view key, int64_t min, int64_t max)
{
    // The library's is_number_integer() is also true for unsigned values, so they are excluded
    // here and handled below, where a value above the int64_t maximum is not misread as negative.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<int64_t>();
        if (number >= min && number <= max)
            return number;
    } else if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // The lower bound needs no test here: an unsigned value is at least 0, and ToInt and
        // ToLong pass negative minimums.
        if (number <= static_cast<uint64_t>(max))
            return static_cast<int64_t>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is exactly representable; every double below it converts without overflow.
        constexpr double Limit = 9223372036854775808.0;
        // The range is checked before the cast, which would be undefined outside it. The lower end
        // is inclusive because -2^63 is the int64_t minimum; the upper is exclusive because 2^63
        // is one past the maximum. So 5.0 reads as 5, while 5.5 is refused.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -Limit && number < Limit) {
            const auto whole = static_cast<int64_t>(number);
            if (whole >= min && whole <= max)
                return whole;
        }
    } else {
        ThrowTypeError(key, "a number", value);
    }
    engine::Debug::LogError("JSON key '" + std::string(key) + "' holds " + value.dump() + ", not a whole number in range");
    return std::nullopt;
}

int32_t JsonExtensions::GetInt(const Json& object, std::string_view key) { return ToInt(Require(object, key), key, 0); }

int32_t JsonExtensions::GetInt(const Json& object, std::string_view key, int32_t fallback)
{
    const Json* value = Find(object, key);
    return value ? ToInt(*value, key, fallback) : fallback;
}

bool JsonExtensions::GetBool(const Json& object, std::string_view key) { return ToBool(Require(object, key), key); }

bool JsonExtensions::GetBool(const Json& object, std::string_view key, bool fallback)
{
    const Json* value = Find(object, key);
    return value ? ToBool(*value, key) : fallback;
}

std::string JsonExtensions::GetString(const Json& object, std::string_view key) { return ToText(Require(object, key), key); }

std::string JsonExtensions::GetString(const Json& object, std::string_view key, std::string_view fallback)
{
    const Json* value = Find(object, key);
    return value ? ToText(*value, key) : std::string(fallback);
}

std::optional<std::string> JsonExtensions::TryGetString(const Json& object, std::string_view key)
{
    const Json* value = Find(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return ToText(*value, key);
}

float JsonExtensions::GetFloat(const Json& object, std::string_view key) { return ToFloat(Require(object, key), key, 0.0f); }

float JsonExtensions::GetFloat(const Json& object, std::string_view key, float fallback)
{
    const Json* value = Find(object, key);
    return value ? ToFloat(*value, key, fallback) : fallback;
}

float JsonExtensions::GetDelay(const Json& object) { return GetFloat(object, "__d", 0.0f); }

int64_t JsonExtensions::GetLong(const Json& object, std::string_view key) { return ToLong(Require(object, key), key, 0); }

int64_t JsonExtensions::GetLong(const Json& object, std::string_view key, int64_t fallback)
{
    const Json* value = Find(object, key);
    return value ? ToLong(*value, key, fallback) : fallback;
}

// The result points into object, so the caller must not keep it longer than object. An empty
// nested object still gives a non-null pointer.
const Json* JsonExtensions::TryGetJson(const Json& object, std::string_view key)
{
    const Json* value = Find(object, key);
    if (!value || value->is_null())
        return nullptr;
    if (!value->is_object())
        ThrowTypeError(key, "an object", *value);
    return value;
}

// Looks at presence, not content: an empty string, {} or 0 under the key gives false.
bool JsonExtensions::IsEmpty(const Json& object, std::string_view key)
{
    const Json* value = Find(object, key);
    return !value || value->is_null();
}

}

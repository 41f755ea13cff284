#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace qb {

// One outgoing message: the action code under "_c" first, then the parameters in
// the order they were first put. Replacing a parameter keeps its position.
class ServerRequest final {
public:
    explicit ServerRequest(std::string_view code) { _body["_c"] = std::string(code); }

    // Text, whole numbers, booleans, nullptr and nested JSON values all convert to their
    // JSON form. A null C string becomes JSON null.
    template <typename Value>
    void Put(std::string_view key, Value&& value)
    {
        if constexpr (std::is_convertible_v<Value, const char*>) {
            const char* text = value;
            if (text == nullptr) {
                _body[std::string(key)] = nullptr;
                return;
            }
        }
        _body[std::string(key)] = nlohmann::ordered_json(std::forward<Value>(value));
    }

    std::string Code() const { return _body["_c"].get<std::string>(); }
    const nlohmann::ordered_json& Json() const { return _body; }

    // The compact ASCII text sent to the server.
    std::string ToString() const;

private:
    nlohmann::ordered_json _body = nlohmann::ordered_json::object();
};

// Compact JSON text in which every character outside printable ASCII is written as
// \uXXXX (uppercase hex, UTF-16 code units, so characters beyond the BMP become a
// surrogate pair). Each malformed UTF-8 sequence is written as one U+FFFD, as the
// receiving side decodes it.
std::string ToAsciiJson(const nlohmann::ordered_json& value);
std::string ToAsciiJson(const nlohmann::json& value);

}

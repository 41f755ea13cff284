/*
 * Turns a JSON tree into compact text made of ASCII characters alone. ToString and both
 * ToAsciiJson overloads lead to AppendValue, which walks the tree recursively and appends to one
 * shared output string. Keys and string values go through AppendEscapedString, while the remaining
 * scalars use the library's own dump.
 */
#include "foundation/ServerRequest.h"

#include "foundation/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace qb {

namespace {

void AppendCodeUnit(std::string& out, uint32_t unit)
{
    char buffer[12]; // a backslash, "u" and up to eight hex digits, whatever the unit
    std::snprintf(buffer, sizeof buffer, "\\u%04X", unit);
    out += buffer;
}

void AppendEscapedString(std::string& out, std::string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // NextCodePoint moves i past the bytes it decodes, which is why the loop header has no
        // increment.
        const char32_t c = NextCodePoint(text, i);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c >= 0x20 && c <= 0x7E) {
                out += static_cast<char>(c);
            } else if (c > 0xFFFF) {
                const uint32_t offset = c - 0x10000;
                AppendCodeUnit(out, 0xD800 + (offset >> 10));
                AppendCodeUnit(out, 0xDC00 + (offset & 0x3FF));
            } else {
                AppendCodeUnit(out, c);
            }
        }
    }
    out += '"';
}

// A template because the two JSON types differ in key order: ordered_json keeps insertion order,
// while plain json iterates its keys sorted.
template <typename Json>
void AppendValue(std::string& out, const Json& value)
{
    if (value.is_string()) {
        AppendEscapedString(out, value.template get_ref<const std::string&>());
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first)
                out += ',';
            first = false;
            AppendEscapedString(out, key);
            out += ':';
            AppendValue(out, item);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                out += ',';
            first = false;
            AppendValue(out, item);
        }
        out += ']';
    } else {
        // Numbers, booleans and null contain no text to escape, so the library's output is already
        // ASCII.
        out += value.dump();
    }
}

}

std::string ToAsciiJson(const nlohmann::ordered_json& value)
{
    std::string out;
    AppendValue(out, value);
    return out;
}

std::string ToAsciiJson(const nlohmann::json& value)
{
    std::string out;
    AppendValue(out, value);
    return out;
}

std::string ServerRequest::ToString() const { return ToAsciiJson(_body); }

}

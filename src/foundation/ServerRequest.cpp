#include "foundation/ServerRequest.h"

#include <cstdint>
#include <cstdio>

namespace qb {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

void AppendCodeUnit(std::string& out, uint32_t unit)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", unit);
    out += buffer;
}

// Decodes one UTF-8 sequence starting at text[i]; advances i past it. Malformed
// sequences (overlong, surrogates, truncated, out of range) decode to U+FFFD and
// consume one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return ReplacementCharacter;
    }
    if (i + length > text.size()) {
        ++i;
        return ReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return ReplacementCharacter;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++i;
        return ReplacementCharacter;
    }
    i += length;
    return codePoint;
}

void AppendEscapedString(std::string& out, std::string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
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

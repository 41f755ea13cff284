/*
 * Both public functions walk the bytes through SequenceAt, whose sign tells them what to do: a
 * positive length is a whole sequence to take, a negative one a broken start to skip, and 0 a
 * single byte to skip. Each step moves at least one byte, so a loop over the text ends.
 */
#include "foundation/Utf8.h"

#include <cstdint>

namespace qb {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The range of the second byte depends on the first; later bytes are always 80 to BF.
struct Lead {
    size_t length;
    uint8_t secondLow;
    uint8_t secondHigh;
};

// The well-formed byte sequences of UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
Lead LeadOf(uint8_t byte)
{
    if (byte >= 0xC2 && byte <= 0xDF) return { 2, 0x80, 0xBF };
    if (byte == 0xE0) return { 3, 0xA0, 0xBF };
    if (byte >= 0xE1 && byte <= 0xEC) return { 3, 0x80, 0xBF };
    // Stopping at 9F excludes the surrogates, which would be ED A0 80 to ED BF BF.
    if (byte == 0xED) return { 3, 0x80, 0x9F };
    if (byte >= 0xEE && byte <= 0xEF) return { 3, 0x80, 0xBF };
    if (byte == 0xF0) return { 4, 0x90, 0xBF };
    if (byte >= 0xF1 && byte <= 0xF3) return { 4, 0x80, 0xBF };
    if (byte == 0xF4) return { 4, 0x80, 0x8F };
    return { 0, 0, 0 };
}

// Length of the well-formed sequence at the start of bytes, or of its longest valid prefix
// (negated) when it is cut or broken; 0 when the first byte cannot start a sequence.
long SequenceAt(std::string_view bytes)
{
    const auto first = static_cast<uint8_t>(bytes[0]);
    if (first < 0x80)
        return 1;
    const Lead lead = LeadOf(first);
    if (lead.length == 0)
        return 0;
    for (size_t k = 1; k < lead.length; ++k) {
        if (k >= bytes.size())
            return -static_cast<long>(k);
        const auto next = static_cast<uint8_t>(bytes[k]);
        const uint8_t low = k == 1 ? lead.secondLow : 0x80;
        const uint8_t high = k == 1 ? lead.secondHigh : 0xBF;
        if (next < low || next > high)
            return -static_cast<long>(k);
    }
    return static_cast<long>(lead.length);
}

}

std::string DecodeUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        size_t ascii = 0;
        while (ascii < bytes.size() && static_cast<uint8_t>(bytes[ascii]) < 0x80)
            ++ascii;
        text.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty())
            break;
        const long length = SequenceAt(bytes);
        if (length > 0) {
            text.append(bytes.substr(0, static_cast<size_t>(length)));
            bytes.remove_prefix(static_cast<size_t>(length));
        } else {
            // E2 82 41 gives -2: one replacement stands for E2 82, and 41 is then read as "A".
            text.append(Replacement);
            bytes.remove_prefix(length == 0 ? 1 : static_cast<size_t>(-length));
        }
    }
    return text;
}

char32_t NextCodePoint(std::string_view bytes, size_t& i)
{
    constexpr char32_t ReplacementCharacter = 0xFFFD;
    // i must be less than the size, because SequenceAt reads the first byte unchecked.
    const long length = SequenceAt(bytes.substr(i));
    if (length <= 0) {
        i += length == 0 ? 1 : static_cast<size_t>(-length);
        return ReplacementCharacter;
    }
    const auto lead = static_cast<uint8_t>(bytes[i]);
    // Indexed by sequence length, 1 to 4; each mask strips the length bits of the lead byte.
    static constexpr uint8_t LeadMask[] { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    char32_t codePoint = lead & LeadMask[length];
    // Each following byte adds six bits: E2 82 AC goes 2, 82, 20AC in hex.
    for (long k = 1; k < length; ++k)
        codePoint = (codePoint << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3F);
    i += static_cast<size_t>(length);
    return codePoint;
}

}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qb {

// Decodes received bytes as UTF-8 text: every malformed sequence becomes one
// U+FFFD replacement character, so the JSON reader always gets valid UTF-8.
std::string DecodeUtf8(std::string_view bytes);

// The code point that starts at bytes[i], moving i past it. A malformed sequence gives
// U+FFFD and moves past its longest valid start, exactly as DecodeUtf8 replaces it, so
// what is received and what is written treat bad bytes alike.
char32_t NextCodePoint(std::string_view bytes, size_t& i);

}

#pragma once

#include <string>
#include <string_view>

namespace qb {

// Decodes received bytes as UTF-8 text: every malformed sequence becomes one
// U+FFFD replacement character, so the JSON reader always gets valid UTF-8.
std::string DecodeUtf8(std::string_view bytes);

}

#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Whether a JSON text nests arrays and objects more than limit levels deep (the outermost
// object is level 1). Reads the text once without parsing it, so a text too deep to be
// parsed, copied or destroyed safely is refused before any value is built.
bool JsonNestsDeeperThan(std::string_view text, size_t limit);

}

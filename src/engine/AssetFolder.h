#pragma once

#include <filesystem>

namespace engine {

// Where the client's assets (fonts, sprites, locale tables, sounds) are: $QB_ASSETS, else
// an "assets" folder beside the executable or above it, else the one in the source tree
// the client was built from, else "assets" under the working folder. So a client started
// from any folder finds the same assets for its text, pictures and sounds.
std::filesystem::path AssetFolder();

}

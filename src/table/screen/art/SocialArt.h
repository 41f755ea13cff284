#pragma once

#include <string>
#include <vector>

namespace qb {

// The table's own pictures for chat and gifts, drawn by code: the twelve emojis, the
// gifts the catalogue names and the unknown-gift picture.
struct SocialArt final {
    static constexpr int EmojiSize = 128;
    static constexpr int GiftSize = 128;
    // The sprite names of the gifts this client has pictures for.
    static const std::vector<std::string>& GiftSpriteNames();
    // Registers every picture under its resource path.
    static void RegisterAll();
};

}

#pragma once

#include "engine/Sprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Image files in memory (PNG, JPEG and the other kinds the image library reads) and sprites.
class ImageBytes final {
public:
    // A sprite of the decoded picture, or nothing (with a logged error) when the bytes
    // are not an image; outside bytes can never crash the client.
    static std::optional<Sprite> ToSprite(const std::vector<uint8_t>& bytes, std::string name, std::string path);
    // The sprite's pixels as a PNG file; empty (and logged) when it has none.
    static std::vector<uint8_t> ToPng(const Sprite& sprite);
};

}

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sprite resource: its name, the resource path it is loaded by and its size in pixels.
struct Sprite {
    std::string name;
    std::string path;
    int width { 0 };
    int height { 0 };
    // Sprite pixels per world unit, for sprite renderers.
    float pixelsPerUnit { 100 };
    // Edges kept at their size when a sliced image stretches: left, bottom, right, top, in pixels.
    std::array<float, 4> border {};
    // Pixels made at run time (drawn by code or decoded from image bytes): RGBA, 4 bytes
    // a pixel, rows from the top. Empty for a sprite drawn from its file under the assets.
    std::shared_ptr<const std::vector<uint8_t>> pixels {};
};

}

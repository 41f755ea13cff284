#pragma once

#include <string>

namespace engine {

// A sprite resource: its name, the resource path it is loaded by and its size in pixels.
struct Sprite {
    std::string name;
    std::string path;
    int width { 0 };
    int height { 0 };
};

}

#pragma once

#include <string>

namespace qb {

// Random (version 4) GUIDs from the system's cryptographic random source.
class Guid final {
public:
    // 32 lowercase hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
    // Throws std::runtime_error when the random source fails.
    static std::string NewText();
};

}

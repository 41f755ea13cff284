#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// SHA-256 of the bytes as lowercase hexadecimal, two digits a byte. Throws when the
// digest cannot be made.
std::string Sha256Hex(std::string_view bytes);

// Bytes from the cryptographic random source. Throws when the source fails.
std::vector<uint8_t> SecureRandomBytes(size_t count);

}

#pragma once

#include <cstdint>

namespace qb {

// The server sends the next stock card combined by XOR with this constant, and the
// table undoes it; the value must match the server's.
struct DeckHash final {
    static constexpr int32_t HashXor = 0x5A17C3E9;
};

}

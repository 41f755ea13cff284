#pragma once

#include "engine/Seam.h"

#include <cstdint>

namespace qb {

// What the table page asks of the lobby above it. The lobby model answers.
class TableLobby {
public:
    virtual ~TableLobby() = default;
    // Seconds a lone player waits before the table asks for a bot ("b_d" of the authorize reply).
    virtual int32_t MatchWithBotDelay() const = 0;
    // Queues again for the game template chosen last, if there is one.
    virtual void RejoinLastMatchMaking() = 0;
};

namespace detail {
// Unanswered: no bot is asked for and nothing is queued.
struct NoTableLobby final : TableLobby {
    int32_t MatchWithBotDelay() const override { return 0; }
    void RejoinLastMatchMaking() override {}
};
}

inline engine::Seam<TableLobby> TableLobbySeam { "TableLobby", std::make_shared<detail::NoTableLobby>() };

}

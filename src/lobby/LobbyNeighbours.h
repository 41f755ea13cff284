#pragma once

#include "engine/Seam.h"

namespace qb {

// What the lobby asks of the features built above it: the league popups of the first
// visit and the chip-earning screens it may suggest to a player low on chips.
class LobbyNeighbours {
public:
    virtual ~LobbyNeighbours() = default;

    // The league welcome is pending; reading it clears it.
    virtual bool TakeLeagueWelcome() = 0;
    virtual bool HasPreviousLeagueResult() const = 0;

    virtual bool IsWatchWinCompleted() const = 0;
    virtual bool IsFreeLuckyWheelAvailable() const = 0;
    virtual bool CanUnlockPiggyBank() const = 0;
};

namespace detail {
// Nobody knows: no popup is queued and nothing is suggested.
struct LobbyNeighboursUnknown final : LobbyNeighbours {
    bool TakeLeagueWelcome() override { return false; }
    bool HasPreviousLeagueResult() const override { return false; }
    bool IsWatchWinCompleted() const override { return true; }
    bool IsFreeLuckyWheelAvailable() const override { return false; }
    bool CanUnlockPiggyBank() const override { return false; }
};
}

inline engine::Seam<LobbyNeighbours> LobbyNeighboursSeam { "LobbyNeighbours", std::make_shared<detail::LobbyNeighboursUnknown>() };

}

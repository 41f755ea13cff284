#pragma once

#include <memory>

namespace qb {

// What the lobby asks of the features built above it (leagues, the earn-chips offers).
// The client installs its answers once at start-up; until then Current() is null and a
// caller logs that it went unanswered.
class LobbyNeighbours {
public:
    virtual ~LobbyNeighbours() = default;

    // The league welcome is pending; reading it clears it.
    virtual bool TakeLeagueWelcome() = 0;
    virtual bool HasPreviousLeagueResult() const = 0;

    // The chip-earning screens the lobby may suggest to a player low on chips.
    virtual bool IsWatchWinCompleted() const = 0;
    virtual bool IsFreeLuckyWheelAvailable() const = 0;
    virtual bool CanUnlockPiggyBank() const = 0;

    static LobbyNeighbours* Current();
    // Null uninstalls.
    static void Install(std::unique_ptr<LobbyNeighbours> neighbours);
};

}

#pragma once

namespace qb {

// Requests of the experience levels.
class LevelServices final {
public:
    static void ClaimLevelRewards();
    static void GetUnclaimedLevelRewards();
};

}

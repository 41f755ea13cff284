#pragma once

namespace qb {

// Requests of the daily and weekly challenges.
class ChallengeServices final {
public:
    static void ClaimReward(int userChallengeId);
};

}

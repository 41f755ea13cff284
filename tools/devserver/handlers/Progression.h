#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devserver {

struct LevelStep {
    int id { 0 };
    int minXp { 0 };
    std::string rewardType;
    int reward { 0 };
};

// What one player has earned on the experience ladder.
struct PlayerProgress {
    int xp { 0 };
    std::vector<int> unclaimedLevels;
    int64_t keys { 0 };
};

// The development server's progression: a fixed experience ladder and each account's
// place on it, for the life of the process.
class Progression final {
public:
    static constexpr int XpForWin = 60;
    static constexpr int XpForLoss = 25;

    Progression();

    PlayerProgress& Of(int profileId) { return _players[profileId]; }
    const std::vector<LevelStep>& Ladder() const { return _ladder; }
    int LevelOf(int xp) const;

    // Adds the XP of a finished game; every level newly reached waits to be claimed.
    void AddXp(int profileId, int xp);

    nlohmann::json LevelsSection(int profileId);
    nlohmann::json UnclaimedJson(int profileId);
    nlohmann::json RewardJson(int levelId) const;

private:
    std::vector<LevelStep> _ladder;
    std::map<int, PlayerProgress> _players;
};

}

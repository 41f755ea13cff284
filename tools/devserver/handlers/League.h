#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct LeagueDivision {
    int id { 0 };
    int tier { 0 };
    std::string label;
    int subLevel { 0 };
    std::string badge;
    int64_t promoteChips { 0 };
    int rewardTokens { 0 };

    nlohmann::json ToJson(bool isMin, bool isMax) const;
};

struct LeagueRival {
    std::string name;
    int avatarId { 0 };
    int64_t score { 0 };
};

struct LeagueResult {
    int id { 0 };
    int rewardTokens { 0 };
    int rank { 0 };
    int nextTier { 0 };
    int prevTier { 0 };
    int64_t score { 0 };
};

// One player's week: the division, the score, the rivals drawn for the week and last
// week's result until it is read.
struct LeagueEntry {
    // The name the player's rows carry on other players' leaderboards.
    std::string name;
    int tier { 1 };
    int64_t score { 0 };
    bool attempted { false };
    bool welcomed { false };
    std::vector<LeagueRival> rivals;
    std::optional<LeagueResult> result;
    std::vector<std::pair<int, int>> cups; // week, tier
};

// The development server's weekly league: a ladder of six divisions, each player ranked
// against the other players who have played in the same division this week and, to fill
// its ten places, rivals seeded by the player and the week. At the week's end the top three
// of a division promote and the bottom three demote, and the promoted are paid in keys.
class League final {
public:
    using Clock = std::chrono::system_clock;

    static constexpr int Capacity = 10;
    static constexpr int PromoteRegion = 3;
    static constexpr int DemoteRegion = 3;
    static constexpr int64_t WinScore = 2000;
    static constexpr int64_t LossScore = 500;

    League();

    LeagueEntry& Of(int profileId);
    const std::vector<LeagueDivision>& Divisions() const { return _divisions; }
    const LeagueDivision& DivisionOfTier(int tier) const;
    int Week() const { return _week; }

    // A finished game adds to the week's score; reaching the division's chips promotes at once.
    void AddGame(int profileId, bool won);
    // The player's rank among the rivals, from 1.
    int RankOf(int profileId);

    const std::map<int, LeagueEntry>& Entries() const { return _entries; }

    // Closes the week for every player who played in it; the players who have a result.
    std::vector<int> EndWeek();
    bool IsDue(Clock::time_point now) const { return now >= _weekEndsAt; }

    nlohmann::json Section(int profileId);
    nlohmann::json ProgressJson(int profileId);
    nlohmann::json CupsJson(int profileId);
    // Forgets the result of that id; false when it is not the player's.
    bool ReadResult(int profileId, int resultId);

private:
    struct Row {
        int plId;
        std::string name;
        int avatarId;
        int64_t score;
    };

    void DrawRivals(int profileId, LeagueEntry& entry) const;
    // The player's leaderboard by score, the player first among equal scores.
    std::vector<Row> Standings(int profileId);
    nlohmann::json LeaderboardJson(int profileId);

    std::vector<LeagueDivision> _divisions;
    std::map<int, LeagueEntry> _entries;
    int _week { 1 };
    int _nextResultId { 1 };
    Clock::time_point _weekEndsAt;
};

}

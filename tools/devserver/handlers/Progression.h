#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace devserver {

struct LevelStep {
    int id { 0 };
    int minXp { 0 };
    std::string rewardType;
    int reward { 0 };
};

struct Challenge {
    int id { 0 };
    std::string scenario;
    bool daily { true };
    bool countsWinsOnly { false };
    int64_t goal { 1 };
    int64_t progress { 0 };
    int64_t rewardChips { 0 };
    int64_t rewardTokens { 0 };
    int64_t rewardPoints { 0 };

    bool Completed() const { return progress >= goal; }
    nlohmann::json ToJson() const;
};

// What one player has earned: the place on the experience ladder and the challenges.
struct PlayerProgress {
    int xp { 0 };
    std::vector<int> unclaimedLevels;
    int64_t keys { 0 };
    int64_t challengePoints { 0 };
    std::vector<Challenge> challenges;
    int nextChallengeId { 1 };
    // Inbox message id to the time it was read.
    std::map<int, std::string> readLetters;
};

struct FriendRequest {
    int id { 0 };
    int from { 0 };
    int to { 0 };
};

// The development server's progression: a fixed experience ladder and each account's
// place on it, for the life of the process.
class Progression final {
public:
    static constexpr int XpForWin = 60;
    static constexpr int XpForLoss = 25;

    Progression();

    PlayerProgress& Of(int profileId);
    const std::vector<LevelStep>& Ladder() const { return _ladder; }
    int LevelOf(int xp) const;

    // Adds the XP of a finished game; every level newly reached waits to be claimed.
    void AddXp(int profileId, int xp);

    nlohmann::json LevelsSection(int profileId);
    nlohmann::json UnclaimedJson(int profileId);
    nlohmann::json RewardJson(int levelId) const;

    nlohmann::json ChallengesSection(int profileId);
    // Counts a finished game towards the player's challenges; the ones that moved.
    std::vector<Challenge> CountGame(int profileId, bool won);
    // Removes a completed challenge and pays it; none when the id is not claimable.
    std::optional<Challenge> Claim(int profileId, int challengeId);

    // Friends among the accounts the server knows, and the requests between them.
    bool AreFriends(int a, int b) const;
    std::vector<int> FriendsOf(int profileId) const;
    const FriendRequest& AddRequest(int from, int to);
    std::vector<FriendRequest> RequestsTo(int profileId) const;
    std::vector<int> PendingFrom(int profileId) const;
    // Removes a request made to the player; when accepted, the two are friends.
    std::optional<FriendRequest> Answer(int requestId, int answeringProfileId, bool accepted);

private:
    void DealChallenges(PlayerProgress& player);

    std::vector<LevelStep> _ladder;
    std::map<int, PlayerProgress> _players;
    std::set<std::pair<int, int>> _friendships;
    std::vector<FriendRequest> _requests;
    int _nextRequestId { 1 };
};

}

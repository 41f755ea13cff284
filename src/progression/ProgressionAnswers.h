#pragma once

#include "account/LevelLadder.h"
#include "foundation/RecentlyPlayed.h"
#include "lobby/LobbyXpBar.h"
#include "net/ProgressionReplies.h"

namespace qb {

// The level manager answers the account's questions about the ladder.
class LevelManagerLadder final : public LevelLadder {
public:
    std::shared_ptr<const Level> GetLevelByXp(int xp) const override;
    int IdOf(const Level& level) const override;
};

// The level manager answers the lobby's experience bar.
class LevelManagerLobbyProgress final : public LobbyLevelProgress {
public:
    std::string NameOf(const Level& level) const override;
    float ProgressOf(const Level& level, int xp) const override;
    int UnclaimedRewardCount() const override;
    engine::Subscription WhenUnclaimedRewardsUpdated(std::function<void()> updated) override;
};

// The progression managers take the account-family messages about levels and friends.
class ProgressionRepliesAnswer final : public ProgressionReplies {
public:
    void XpUpdated(int32_t xp) override;
    void LevelRewardsClaimed(const nlohmann::json& rewards) override;
    void UnclaimedLevelRewards(const nlohmann::json& rewards) override;
    void FriendRequestSent(int32_t toPlayerId) override;
    void FriendRequestReceived(const nlohmann::json& request) override;
    void FriendAdded(const nlohmann::json& friendData) override;
    void FriendRemoved(const nlohmann::json& message) override;
    void FriendStatusUpdated(const FriendStatus& status) override;
    void FriendRequestsReceived(const nlohmann::json& requests) override;
};

// The friends manager keeps the recently played opponents the device stores.
class FriendManagerRecentlyPlayed final : public RecentlyPlayed {
public:
    void SetRecentlyPlayedPlayers(const nlohmann::json& players) override;
    std::string GetRecentlyPlayedPlayersAsJArrayString() const override;
};

}

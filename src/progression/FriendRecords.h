#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {



struct FriendGameState {
    static constexpr int32_t Offline = 0;
    static constexpr int32_t Online = 1;
    static constexpr int32_t Waiting = 2;
    static constexpr int32_t Playing = 3;
};

// One friend with their live state.
struct FriendData {
    int32_t PlId { 0 };
    std::optional<std::string> Name;
    std::optional<std::string> FbUid;
    int32_t AvatarId { 0 };
    int64_t Chips { 0 };
    std::optional<std::string> LastOnlineAt;
    bool InGame { false };
    int32_t GameState { FriendGameState::Offline };
    int32_t SaloonId { 0 };
    int32_t TableId { 0 };
    int64_t TableCost { 0 };

    // Reads in key order; a missing or mistyped required key ends the reading, logged,
    // and the record keeps what was read before it.
    static FriendData FromJson(const nlohmann::json& json);

    bool IsOnline() const { return GameState != FriendGameState::Offline; }
    bool IsSelf() const;
    bool CanBeInvited() const { return GameState == FriendGameState::Online || GameState == FriendGameState::Waiting; }
    // How long ago the friend was last online; "Just now" when the time is missing or unreadable.
    std::string TimeAgo() const;
};

// One incoming friend request.
struct FriendRequestData {
    int32_t RequestId { 0 };
    int32_t FromPlId { 0 };
    std::optional<std::string> FromFbUid;
    int32_t FromAvatarId { 0 };
    std::optional<std::string> FromName;

    static FriendRequestData FromJson(const nlohmann::json& json);
    // Stops at the first element that fails; none gives an empty list.
    static std::vector<FriendRequestData> FromJArray(const nlohmann::json* array);
};

// One recently met opponent, kept on the device between runs.
struct RecentlyPlayedPlayerData {
    int32_t PlId { 0 };
    std::string Name;
    std::optional<std::string> FbUid;
    int32_t AvatarId { 0 };
    // Unix time in seconds of the last game against them.
    int64_t PlayedAtTs { 0 };

    // The stored form; throws on a missing or mistyped required key.
    static RecentlyPlayedPlayerData FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;

    bool Self() const;
    std::string TimeAgo() const;
};

// The player's referral programme.
struct ReferralProgressData {
    int32_t Id { 0 };
    std::string Code;
    int32_t MaxUsers { 0 };
    int32_t UsersClaimed { 0 };
    int32_t RewardPerUser { 0 };
    int32_t MaxDays { 0 };
    int32_t TablesRequired { 0 };

    // Throws on a missing or mistyped key.
    static ReferralProgressData FromJson(const nlohmann::json& json);
    bool HasRewards() const { return UsersClaimed < MaxUsers; }
    int32_t MaxReward() const { return MaxUsers * RewardPerUser; }
};

}

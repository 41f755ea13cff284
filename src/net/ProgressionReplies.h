#pragma once

#include "engine/Seam.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace qb {

// A friend's live state, from the status push.
struct FriendStatus {
    int32_t PlId { 0 };
    int32_t State { 0 };
    int32_t SaloonId { 0 };
    int64_t Chips { 0 };
    int32_t TableId { -1 };
    int64_t TableCost { 0 };
};

// The account-family messages about levels, experience and friends that the connection
// reads for the progression layer, which answers.
class ProgressionReplies {
public:
    virtual ~ProgressionReplies() = default;
    virtual void XpUpdated(int32_t xp) = 0;
    virtual void LevelRewardsClaimed(const nlohmann::json& rewards) = 0;
    virtual void UnclaimedLevelRewards(const nlohmann::json& rewards) = 0;
    virtual void FriendRequestSent(int32_t toPlayerId) = 0;
    // Another player's request, the whole push.
    virtual void FriendRequestReceived(const nlohmann::json& request) = 0;
    // The confirm reply, holding the new friend's keys.
    virtual void FriendAdded(const nlohmann::json& friendData) = 0;
    virtual void FriendRemoved(const nlohmann::json& message) = 0;
    virtual void FriendStatusUpdated(const FriendStatus& status) = 0;
    virtual void FriendRequestsReceived(const nlohmann::json& requests) = 0;
};

namespace detail {
struct NoProgressionReplies final : ProgressionReplies {
    void XpUpdated(int32_t) override {}
    void LevelRewardsClaimed(const nlohmann::json&) override {}
    void UnclaimedLevelRewards(const nlohmann::json&) override {}
    void FriendRequestSent(int32_t) override {}
    void FriendRequestReceived(const nlohmann::json&) override {}
    void FriendAdded(const nlohmann::json&) override {}
    void FriendRemoved(const nlohmann::json&) override {}
    void FriendStatusUpdated(const FriendStatus&) override {}
    void FriendRequestsReceived(const nlohmann::json&) override {}
};
}

inline engine::Seam<ProgressionReplies> ProgressionRepliesSeam { "ProgressionReplies",
    std::make_shared<detail::NoProgressionReplies>() };

}

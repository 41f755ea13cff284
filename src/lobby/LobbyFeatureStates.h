#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace qb {

// What the lobby's daily-bonus, VIP, reward-centre and watch-and-win buttons ask of the
// economy above it. The economy answers.
class LobbyRewardStates {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct DailyBonusState {
        bool ready { false };
        TimePoint nextAvailable;
    };

    struct VipProgress {
        float progress { 0 }; // through the current level, 0 to 1
        bool isMax { false };
    };

    virtual ~LobbyRewardStates() = default;

    // None while the account holds no streak.
    virtual std::optional<DailyBonusState> DailyBonus() const = 0;
    // None while the player's VIP level is unknown.
    virtual std::optional<int32_t> VipTier() const = 0;
    virtual std::optional<VipProgress> VipLevelProgress() const = 0;
    virtual int32_t MinTokensForVault() const = 0;
    virtual bool IsWatchWinCompleted() const = 0;
    virtual int32_t WatchWinStepsLeft() const = 0;
    virtual engine::Subscription WhenWatchWinProgressed(std::function<void()> progressed) = 0;
};

// What the lobby's friends, inbox and quests buttons ask of the progression above it.
class LobbySocialStates {
public:
    virtual ~LobbySocialStates() = default;

    virtual int OnlineFriendCount() const = 0;
    virtual engine::Subscription WhenFriendsUpdated(std::function<void()> updated) = 0;
    virtual int UnreadInboxCount() const = 0;
    virtual bool HasUnreadInbox() const = 0;
    virtual bool HasUnseenChallenges() const = 0;
    virtual bool HasCompletedChallenges() const = 0;
    virtual engine::Subscription WhenChallengesMarkedAsSeen(std::function<void()> seen) = 0;
};

namespace detail {
// No economy: no streak, no VIP level, no vault within reach, the ladder done.
struct NoLobbyRewardStates final : LobbyRewardStates {
    std::optional<DailyBonusState> DailyBonus() const override { return std::nullopt; }
    std::optional<int32_t> VipTier() const override { return std::nullopt; }
    std::optional<VipProgress> VipLevelProgress() const override { return std::nullopt; }
    int32_t MinTokensForVault() const override { return std::numeric_limits<int32_t>::max(); }
    bool IsWatchWinCompleted() const override { return true; }
    int32_t WatchWinStepsLeft() const override { return 0; }
    engine::Subscription WhenWatchWinProgressed(std::function<void()>) override { return {}; }
};

// No progression: nobody online, nothing unread, no challenges.
struct NoLobbySocialStates final : LobbySocialStates {
    int OnlineFriendCount() const override { return 0; }
    engine::Subscription WhenFriendsUpdated(std::function<void()>) override { return {}; }
    int UnreadInboxCount() const override { return 0; }
    bool HasUnreadInbox() const override { return false; }
    bool HasUnseenChallenges() const override { return false; }
    bool HasCompletedChallenges() const override { return false; }
    engine::Subscription WhenChallengesMarkedAsSeen(std::function<void()>) override { return {}; }
};
}

inline engine::Seam<LobbyRewardStates> LobbyRewardStatesSeam { "LobbyRewardStates",
    std::make_shared<detail::NoLobbyRewardStates>() };
inline engine::Seam<LobbySocialStates> LobbySocialStatesSeam { "LobbySocialStates",
    std::make_shared<detail::NoLobbySocialStates>() };

}

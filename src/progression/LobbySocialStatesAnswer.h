#pragma once

#include "lobby/LobbyFeatureStates.h"

namespace qb {

// The lobby's friends, inbox and quests buttons read the friend, inbox and challenge managers.
class LobbySocialStatesAnswer final : public LobbySocialStates {
public:
    int OnlineFriendCount() const override;
    engine::Subscription WhenFriendsUpdated(std::function<void()> updated) override;
    int UnreadInboxCount() const override;
    bool HasUnreadInbox() const override;
    bool HasUnseenChallenges() const override;
    bool HasCompletedChallenges() const override;
    engine::Subscription WhenChallengesMarkedAsSeen(std::function<void()> seen) override;
};

}

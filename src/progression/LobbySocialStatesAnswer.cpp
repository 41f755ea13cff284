/*
 * Forwards the lobby's social queries to the friend, inbox and challenge managers, looking the
 * singleton up on each call and keeping no copy. Without a manager the counts are 0 and the flags
 * false, so the lobby can ask at any time.
 */
#include "progression/LobbySocialStatesAnswer.h"

#include "progression/ChallengeManager.h"
#include "progression/FriendManager.h"
#include "progression/InboxManager.h"

namespace qb {

int LobbySocialStatesAnswer::OnlineFriendCount() const
{
    auto* friends = FriendManager::Instance();
    return friends ? friends->OnlineFriendCount() : 0;
}

engine::Subscription LobbySocialStatesAnswer::WhenFriendsUpdated(std::function<void()> updated)
{
    // The event belongs to the class, not to an instance, so subscribing needs no living manager.
    // The caller receives the subscription and has to hold it.
    return FriendManager::OnFriendsUpdated.Subscribe(std::move(updated));
}

int LobbySocialStatesAnswer::UnreadInboxCount() const
{
    auto* inbox = InboxManager::Instance();
    return inbox ? inbox->UnreadInboxCount() : 0;
}

bool LobbySocialStatesAnswer::HasUnreadInbox() const
{
    auto* inbox = InboxManager::Instance();
    return inbox && inbox->HasUnreadInbox();
}

bool LobbySocialStatesAnswer::HasUnseenChallenges() const
{
    auto* challenges = ChallengeManager::Instance();
    return challenges && challenges->HasUnseenChallenges();
}

bool LobbySocialStatesAnswer::HasCompletedChallenges() const
{
    auto* challenges = ChallengeManager::Instance();
    return challenges && challenges->HasCompletedChallenges();
}

engine::Subscription LobbySocialStatesAnswer::WhenChallengesMarkedAsSeen(std::function<void()> seen)
{
    // Subscribes at class level too, with no null check needed.
    return ChallengeManager::OnChallengesMarkedAsSeen.Subscribe(std::move(seen));
}

}

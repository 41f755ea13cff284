/*
 * Connects the account, lobby and network interfaces to the level, friend and user managers. Every
 * method looks its manager up when called, so these objects hold no state and do not depend on the
 * order in which managers are created. Incoming messages for an absent manager are dropped, and
 * most queries fall back to a neutral value. Friend messages share the WithFriends helper, and a
 * received friend request also opens a view.
 */
#include "progression/ProgressionAnswers.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "progression/FriendManager.h"
#include "progression/LevelManager.h"
#include "ui/ViewManager.h"

namespace qb {

std::shared_ptr<const Level> LevelManagerLadder::GetLevelByXp(int xp) const
{
    auto* levels = LevelManager::Instance();
    // An absent manager gives an empty pointer, which callers must check before passing the level
    // to IdOf.
    return levels ? levels->GetLevelByXp(xp) : nullptr;
}

int LevelManagerLadder::IdOf(const Level& level) const { return level.Id; }

std::string LevelManagerLobbyProgress::NameOf(const Level& level) const { return level.Name(); }

float LevelManagerLobbyProgress::ProgressOf(const Level& level, int xp) const { return level.GetProgressPercentage(xp); }

int LevelManagerLobbyProgress::UnclaimedRewardCount() const
{
    auto* levels = LevelManager::Instance();
    return levels ? levels->UnclaimedLevelRewardCount() : 0;
}

engine::Subscription LevelManagerLobbyProgress::WhenUnclaimedRewardsUpdated(std::function<void()> updated)
{
    // Subscribes to the class-level event, so it works before a manager exists.
    return LevelManager::OnUnclaimedRewardsUpdated.Subscribe(std::move(updated));
}

void ProgressionRepliesAnswer::XpUpdated(int32_t xp)
{
    if (auto* user = UserManager::Instance())
        user->SetXp(xp);
}

void ProgressionRepliesAnswer::LevelRewardsClaimed(const nlohmann::json& rewards)
{
    if (auto* levels = LevelManager::Instance())
        levels->ClaimLevelRewards(rewards);
}

void ProgressionRepliesAnswer::UnclaimedLevelRewards(const nlohmann::json& rewards)
{
    if (auto* levels = LevelManager::Instance())
        levels->UpdateUnclaimedLevelRewards(rewards);
}

namespace {
// Runs the work at once and only if the manager exists, which is why the callers' lambdas may
// capture their arguments by reference.
template <typename Work>
void WithFriends(Work work)
{
    if (auto* friends = FriendManager::Instance())
        work(*friends);
}
}

void ProgressionRepliesAnswer::FriendRequestSent(int32_t toPlayerId)
{
    WithFriends([&](FriendManager& friends) { friends.AddToPendingFriendRequests(toPlayerId); });
}

void ProgressionRepliesAnswer::FriendRequestReceived(const nlohmann::json& request)
{
    // Parsed once, outside the helper, so that the stored request and the shown one are the same.
    // The view opens even when there is no friends manager to store it.
    const auto data = FriendRequestData::FromJson(request);
    WithFriends([&](FriendManager& friends) { friends.AddFriendRequest(data); });
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::FriendRequest, data, true);
}

void ProgressionRepliesAnswer::FriendAdded(const nlohmann::json& friendData)
{
    WithFriends([&](FriendManager& friends) { friends.AddFriend(friendData); });
}

void ProgressionRepliesAnswer::FriendRemoved(const nlohmann::json& message)
{
    WithFriends([&](FriendManager& friends) { friends.RemoveFriend(message); });
}

void ProgressionRepliesAnswer::FriendStatusUpdated(const FriendStatus& status)
{
    WithFriends([&](FriendManager& friends) {
        // The fields are passed by position, so their order must follow the manager's parameter
        // list.
        friends.FriendStatusUpdated(status.PlId, status.State, status.SaloonId, status.Chips, status.TableId, status.TableCost);
    });
}

void ProgressionRepliesAnswer::FriendRequestsReceived(const nlohmann::json& requests)
{
    // Here the parsing sits inside the lambda, so without a manager the array is not parsed at
    // all.
    WithFriends([&](FriendManager& friends) { friends.SetFriendRequests(FriendRequestData::FromJArray(&requests)); });
}

void FriendManagerRecentlyPlayed::SetRecentlyPlayedPlayers(const nlohmann::json& players)
{
    // Passes the address of the caller's JSON, which is good only as long as that object lives.
    WithFriends([&](FriendManager& friends) { friends.SetRecentlyPlayedPlayers(&players); });
}

std::string FriendManagerRecentlyPlayed::GetRecentlyPlayedPlayersAsJArrayString() const
{
    auto* friends = FriendManager::Instance();
    // Throws where the setter silently drops its input: an empty string could be mistaken for a
    // real list, so the caller has to handle the absence.
    if (!friends)
        throw std::runtime_error("the friends manager is gone");
    return friends->GetRecentlyPlayedPlayersAsJArrayString();
}

}

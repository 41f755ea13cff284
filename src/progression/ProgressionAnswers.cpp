#include "progression/ProgressionAnswers.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "progression/LevelManager.h"

namespace qb {

std::shared_ptr<const Level> LevelManagerLadder::GetLevelByXp(int xp) const
{
    auto* levels = LevelManager::Instance();
    return levels ? levels->GetLevelByXp(xp) : nullptr;
}

int LevelManagerLadder::IdOf(const Level& level) const { return level.Id; }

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

// Friends come with the friends manager; until then their messages are dropped, logged.
namespace {
void FriendsNotBuilt(const char* what) { engine::Debug::LogError(std::string("Friends are not in the client yet: ") + what + " dropped"); }
}

void ProgressionRepliesAnswer::FriendRequestSent(int32_t) { FriendsNotBuilt("request sent"); }
void ProgressionRepliesAnswer::FriendRequestReceived(const nlohmann::json&) { FriendsNotBuilt("request received"); }
void ProgressionRepliesAnswer::FriendAdded(const nlohmann::json&) { FriendsNotBuilt("friend added"); }
void ProgressionRepliesAnswer::FriendRemoved(const nlohmann::json&) { FriendsNotBuilt("friend removed"); }
void ProgressionRepliesAnswer::FriendStatusUpdated(const FriendStatus&) { FriendsNotBuilt("friend status"); }
void ProgressionRepliesAnswer::FriendRequestsReceived(const nlohmann::json&) { FriendsNotBuilt("friend requests"); }

}

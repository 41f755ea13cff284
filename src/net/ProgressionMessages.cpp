/*
 * Turns account messages about progress and friends into calls on the progression layer, follow-up
 * requests or on-screen notices. The entry point looks the code up in a table and runs the
 * matching handler on the parsed JSON. Handlers read the fields and pass them to the object behind
 * ProgressionRepliesSeam, while some ask UserServices for fresh data instead. Missing fields may
 * throw, and the entry point catches that, so one bad message does not stop the caller.
 */
#include "net/ProgressionMessages.h"

#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "net/ProgressionReplies.h"
#include "net/UserServices.h"
#include "protocol/ServerCommands.h"
#include "ui/ViewManager.h"

#include <functional>
#include <map>
#include <string>

namespace qb {

namespace {

using Json = nlohmann::json;
using J = JsonExtensions;

// Looked up at every use instead of being cached, so a handler reaches whichever object the seam
// holds at that moment; the default one ignores every call.
ProgressionReplies& Replies() { return ProgressionRepliesSeam.Get(); }

void Alert(std::string title, std::string message)
{
    if (auto* views = ViewManager::Instance())
        views->Alert(std::move(title), std::move(message), "OK");
}

void HandleFriendRequest(const Json& message)
{
    // One code carries two messages: without a result it is another player's request, with one it
    // is the server's answer to a request sent from here.
    if (!message.contains("result")) {
        Replies().FriendRequestReceived(message);
        return;
    }
    if (J::GetInt(message, "result") != Results::Success) {
        engine::Debug::LogError("Error sending friend request, " + message.dump());
        return;
    }
    Replies().FriendRequestSent(J::GetInt(message, "to_pl_id"));
    if (auto* views = ViewManager::Instance())
        views->Toast("Buddy request sent!");
}

void HandleFriendStatus(const Json& message)
{
    try {
        FriendStatus status;
        status.PlId = J::GetInt(message, "pl_id");
        status.State = J::GetInt(message, "status");
        status.SaloonId = J::GetInt(message, "saloon_id");
        status.Chips = J::GetLong(message, "chips");
        // Without a table the defaults stay: TableId -1 and TableCost 0.
        if (const auto* table = J::TryGetJson(message, "table")) {
            status.TableId = J::GetInt(*table, "id");
            status.TableCost = J::GetInt(*table, "cost");
        }
        // The call sits inside the try, so an exception thrown by the receiver is also logged here
        // and goes no further.
        Replies().FriendStatusUpdated(status);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "us_12");
    }
}

void HandleConfirmFriendRequest(const Json& message)
{
    if (Helpers::IsSuccess(message))
        Replies().FriendAdded(message);
    // Asked for whether or not the confirmation succeeded, so the list of open requests is
    // refreshed after a failure too.
    UserServices::GetFriendRequests();
}

void HandleFriendRequests(const Json& message)
{
    if (const auto requests = message.find("requests"); requests != message.end())
        Replies().FriendRequestsReceived(*requests);
}

void HandleReferralCode(const Json& message)
{
    const int32_t result = Helpers::GetResult(message);
    if (result == Results::Success)
        UserServices::GetRewards();
    else if (result == Results::ReferralCodeInvalid)
        Alert("Invalid Code", "You might have entered the wrong code.");
    else
        Alert("Claim Error", "Error Trace: TID_" + std::to_string(result));
}

using Handler = std::function<void(const Json&)>;

const std::map<std::string_view, Handler>& Handlers()
{
    // Built once, on the first lookup. The keys are views, so the text behind the ServerCommands
    // constants must live as long as the table. The lambdas that use at() throw when "rewards" is
    // absent, and rely on the catch in HandleProgressionMessage.
    static const std::map<std::string_view, Handler> handlers {
        { ServerCommands::UserGetXp, [](const Json& m) { Replies().XpUpdated(J::GetInt(m, "xp")); } },
        { ServerCommands::LevelClaimRewards, [](const Json& m) { Replies().LevelRewardsClaimed(m.at("rewards")); } },
        { ServerCommands::LevelGetUnclaimedRewards, [](const Json& m) { Replies().UnclaimedLevelRewards(m.at("rewards")); } },
        { ServerCommands::UserSendFriendRequest, HandleFriendRequest },
        { ServerCommands::UserRemoveFriend, [](const Json& m) { Replies().FriendRemoved(m); } },
        { ServerCommands::UserFriendStatusChanged, HandleFriendStatus },
        { ServerCommands::UserConfirmFriendRequest, HandleConfirmFriendRequest },
        { ServerCommands::UserDenyFriendRequest, [](const Json&) { UserServices::GetFriendRequests(); } },
        { ServerCommands::UserGetFriendRequests, HandleFriendRequests },
        { ServerCommands::ReferralClaim, HandleReferralCode },
    };
    return handlers;
}

}

bool HandleProgressionMessage(std::string_view code, const Json& message)
{
    const auto found = Handlers().find(code);
    // False means the code is unknown here and the caller may try elsewhere; a known code with
    // unreadable content still returns true below.
    if (found == Handlers().end())
        return false;
    try {
        found->second(message);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Message " + std::string(code) + " could not be read: " + error.what());
    }
    return true;
}

}

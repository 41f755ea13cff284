#include "net/UserActionDispatcher.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "net/NetworkManager.h"
#include "net/TableServices.h"
#include "net/UserServices.h"
#include "ui/ViewManager.h"

namespace qb {

using engine::Debug;
using Json = nlohmann::json;

namespace {

const Json& Required(const Json& reply, const char* key) { return reply.at(key); }

// Calls the receiver when one is set; a manager that is not built yet is skipped.
template <typename Receiver, typename... Args>
void Hand(const Receiver& receiver, Args&&... args)
{
    if (receiver)
        receiver(std::forward<Args>(args)...);
}

std::optional<ShutdownReason> ReasonOfReconnectResult(int result)
{
    switch (result) {
    case Results::RetryConnectAuthFailure: return ShutdownReason::GENERIC_AUTH_PROBLEM;
    case Results::RetryConnectUserTimedOut: return ShutdownReason::TimedOut;
    case Results::RetryConnectUserBanned: return ShutdownReason::UserBanned;
    case Results::RetryConnectUserNotFound: return ShutdownReason::UserNotFound;
    case Results::RetryConnectMultipleConnection: return ShutdownReason::DuplicateSession;
    default: return std::nullopt;
    }
}

}

void UserActionDispatcher::OnEnable()
{
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const Json& message) { OnReadMessage(message); });
}

void UserActionDispatcher::OnDisable() { _onReadMessage.Reset(); }

void UserActionDispatcher::OnReadMessage(const Json& message)
{
    if (!message.is_object())
        return;
    auto code = message.find("_c");
    if (code == message.end() || !code->is_string())
        return;
    const auto& name = code->get_ref<const std::string&>();
    try {
        if (name == "re_0")
            HandleCheckDeviceUser(message);
        else if (name == "us_2")
            HandleAuthorize(message);
        else if (name == "sy_4")
            HandleReconnect(message);
    } catch (const std::exception& error) {
        ReplyUnreadable(name, error);
    }
}

void UserActionDispatcher::HandleCheckDeviceUser(const Json& reply)
{
    if (JsonExtensions::GetInt(reply, "result") != Results::Success) {
        Debug::LogWarning("User doesn't exist!");
        return;
    }
    DeviceUser user;
    user.ProfileId = JsonExtensions::GetInt(reply, "id");
    user.FbUid = JsonExtensions::TryGetString(reply, "fb_uid");
    user.FirebaseUid = JsonExtensions::TryGetString(reply, "fire_uid");
    user.Username = JsonExtensions::GetString(reply, "username");
    user.IsGuest = JsonExtensions::GetBool(reply, "guest");
    user.AuthKey = JsonExtensions::GetString(reply, "a_key");
    user.SignupSource = JsonExtensions::GetString(reply, "sign_up_src", "none");
    Hand(Receivers.UserExists, user);
}

void UserActionDispatcher::HandleAuthorize(const Json& reply)
{
    if (JsonExtensions::GetInt(reply, "result") != Results::Success) {
        Debug::LogWarning("Authorization failed " + reply.dump());
        return;
    }
    Debug::Log("Authorized successful");
    Hand(Receivers.VersionAuthorized, Required(reply, "app_v"));
    if (Receivers.CanPlay && !Receivers.CanPlay()) {
        Debug::LogWarning("Authorized successful");
        return;
    }
    AuthorizeSteps(reply);
}

void UserActionDispatcher::AuthorizeSteps(const Json& reply)
{
    AuthorizedAccount account;
    account.AuthType = JsonExtensions::GetInt(reply, "auth_type");
    account.LinkedFbUid = JsonExtensions::GetString(reply, "fb_uid", "");
    account.HasLinkedFirebase = JsonExtensions::GetBool(reply, "has_firebase_user", false);
    JsonExtensions::GetBool(reply, "has_facebook_user", false); // read, not used
    account.Chips = JsonExtensions::GetLong(reply, "chips");
    account.Gems = JsonExtensions::GetInt(reply, "gems");
    account.Xp = JsonExtensions::GetInt(reply, "xp");
    account.VipPoints = JsonExtensions::GetInt(reply, "vip_points");
    account.RewardTokens = JsonExtensions::GetInt(reply, "reward_tokens");
    account.AuthorizedChannelId = JsonExtensions::GetString(reply, "ch_id");
    account.UserTag = JsonExtensions::GetString(reply, "tag");
    account.Settings = JsonExtensions::GetInt(reply, "prefs");
    account.FirebaseSignInProvider = JsonExtensions::GetString(reply, "fire_sign_in_provider", "");
    account.AvatarId = JsonExtensions::GetInt(reply, "avatar_id", -1);
    account.IsAdmin = reply.contains("__ad");
    account.TablesPlayed = JsonExtensions::GetInt(reply, "stat_tp", 0);
    account.UsernameUpdateCost = JsonExtensions::GetInt(reply, "username_update_cost", 0);
    account.Streak = JsonExtensions::GetInt(reply, "streak", 0);
    account.MoneySpent = JsonExtensions::GetInt(reply, "m_sp", 0);

    // Each feature manager's part, in reply order.
    if (Receivers.Saloons)
        Receivers.Saloons(Required(reply, "saloons"), JsonExtensions::GetInt(reply, "b_d", 5));
    if (Receivers.Levels)
        Receivers.Levels(Required(reply, "levels"));
    if (Receivers.VipLevels)
        Receivers.VipLevels(Required(reply, "vip_levels"));
    if (Receivers.Chests)
        Receivers.Chests(Required(reply, "chests"));
    if (Receivers.Vaults)
        Receivers.Vaults(Required(reply, "vaults"));
    if (Receivers.Inbox) {
        // The one guarded step: whatever goes wrong here leaves the inbox as it was.
        try {
            const auto& announcements = reply.at("announcements");
            Receivers.Inbox(reply.at("inbox"), announcements.is_array() ? announcements : Json::array());
        } catch (const std::exception&) {
        }
    }
    if (Receivers.Gifts)
        Receivers.Gifts(Required(reply, "gift_list"));
    if (Receivers.Friends)
        Receivers.Friends(Required(reply, "friends"), Required(reply, "pending_freq"));
    if (Receivers.Leagues)
        Receivers.Leagues(Required(reply, "leagues"));
    if (Receivers.WatchWin)
        Receivers.WatchWin(Required(reply, "watch_win"));
    if (Receivers.LuckyWheel)
        Receivers.LuckyWheel(Required(reply, "lucky_wheel"));
    if (Receivers.Challenges)
        Receivers.Challenges(Required(reply, "challenges"));
    if (Receivers.AvatarsAuthorized)
        Receivers.AvatarsAuthorized(Required(reply, "avatars"));
    account.DailyBonusProgress = Required(reply, "daily_bonus");
    account.ReferralProgress = Required(reply, "referral");
    if (Receivers.PointGaps)
        Receivers.PointGaps(Required(reply, "point_gaps"));
    if (Receivers.Shop)
        Receivers.Shop(Required(reply, "shop"), Required(reply, "piggy_bank"));

    ViewKey firstScreen = ViewKey::Lobby;
    if (const auto* restore = JsonExtensions::TryGetJson(reply, "restore_data")) {
        if (restore->contains("saloon_id"))
            Hand(Receivers.RestoredInSaloon, JsonExtensions::GetInt(*restore, "saloon_id"));
        if (restore->contains("requires_sync")) {
            Debug::LogWarning("RECONNECT -> In game");
            bool isActive = JsonExtensions::GetBool(*restore, "is_active", false);
            Hand(Receivers.GameRestoredAtAuthorize, isActive, JsonExtensions::TryGetJson(*restore, "last_end_result"));
            firstScreen = ViewKey::Table;
        }
    }
    Hand(Receivers.AdsAuthorized, reply.contains("is_using_test_ads"));

    Hand(Receivers.Authorized, account);
    WhenUserAuthorized.Raise();
    if (auto* views = ViewManager::Instance())
        views->Show(firstScreen);
}

void UserActionDispatcher::HandleReconnect(const Json& reply)
{
    int result = JsonExtensions::GetInt(reply, "result");
    if (result == Results::Success) {
        Hand(Receivers.VibrateSuccess);
        if (reply.contains("saloon_id"))
            Hand(Receivers.RestoredInSaloon, JsonExtensions::GetInt(reply, "saloon_id"));
        if (reply.contains("chips"))
            Hand(Receivers.SetChips, JsonExtensions::GetLong(reply, "chips"));
        if (auto* network = NetworkManager::Instance())
            network->Reconnected();
        if (reply.contains("in_table"))
            TableServices::SyncTable();
        else
            Hand(Receivers.ReturnToLobby);
        UserServices::SyncPlayReward();
        return;
    }
    if (auto reason = ReasonOfReconnectResult(result)) {
        if (auto* views = ViewManager::Instance())
            views->Hide(ViewKey::Reconnect);
        if (auto* network = NetworkManager::Instance())
            network->Shutdown(*reason);
        return;
    }
    Debug::LogError("Reconnect result " + std::to_string(result) + " is not handled.");
}

void UserActionDispatcher::ReplyUnreadable(const std::string& code, const std::exception& error)
{
    // What was read before the failure stays with its managers. The player is not left
    // waiting on the login screen: a retry starts the handshake again with a device check.
    Debug::LogError("Reply " + code + " could not be read: " + error.what());
    if (auto* views = ViewManager::Instance())
        views->Alert("Sign-in failed", "Your account could not be loaded. Please try again.", "RETRY",
            [] { UserServices::CheckDeviceUser(); });
}

}

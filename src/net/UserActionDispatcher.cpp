/*
 * Routes messages from NetworkManager::OnReadMessage by their "_c" code: first to the progression
 * handler, then to the account handler, then to the three handshake replies handled here. A
 * device-check reply gives the account layer its user. An authorize reply is split among feature
 * events and the account and table seams before the first screen opens. A reconnect reply resumes
 * play or shuts the connection down. A standard exception thrown while a handshake reply is
 * handled ends in ReplyUnreadable.
 */
#include "net/UserActionDispatcher.h"

#include "engine/Debug.h"
#include "foundation/AdsManager.h"
#include "foundation/JsonExtensions.h"
#include "foundation/VibrationManager.h"
#include "foundation/Results.h"
#include "net/NetworkManager.h"
#include "net/AccountSession.h"
#include "net/AccountMessages.h"
#include "net/ProgressionMessages.h"
#include "net/SignInAnswers.h"
#include "net/TableServices.h"
#include "net/UserServices.h"
#include "protocol/ServerCommands.h"
#include "ui/ViewManager.h"

namespace qb {

using engine::Debug;
using Json = nlohmann::json;

namespace {

// at() throws when the key is missing, which ends the handler and leads to ReplyUnreadable. The
// const operator[] gives no such guarantee for a missing key.
const Json& Required(const Json& reply, const char* key) { return reply.at(key); }

// Raises a feature's part only while its manager listens; the part is read only then.
template <typename Event, typename Read>
void HandPart(Event& event, Read read)
{
    if (event.ListenerCount() > 0)
        read(event);
}

AccountReplies& Account() { return AccountRepliesSeam.Get(); }
TableReplies& Table() { return TableRepliesSeam.Get(); }

// A refused device check or authorization leaves nothing to wait for: the player is told
// and may start the sign-in again.
void AlertSignInRefused(const std::string& message)
{
    // The account session is looked up when the button is pressed, not when the alert opens.
    if (auto* views = ViewManager::Instance())
        views->AlertUnclosable("Sign-in failed", message, "Retry", [] { AccountSessionSeam->RestartSignIn(); });
}

// Gives the shutdown reason for a reconnect failure that ends the session. Empty means the result
// is not listed, and that includes Success, so test for success first.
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
    // The callback captures this, so the subscription has to end before the object does.
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const Json& message) { OnReadMessage(message); });
}

void UserActionDispatcher::OnDisable() { _onReadMessage.Reset(); }

void UserActionDispatcher::OnReadMessage(const Json& message)
{
    // A message that is not an object, or whose "_c" is missing or not text, is dropped without a
    // log entry.
    if (!message.is_object())
        return;
    auto code = message.find("_c");
    if (code == message.end() || !code->is_string())
        return;
    const auto& name = code->get_ref<const std::string&>();
    // The first handler that returns true ends the routing. Both run outside the try below, so
    // their exceptions do not reach ReplyUnreadable.
    if (HandleProgressionMessage(name, message))
        return;
    if (HandleAccountMessage(name, message))
        return;
    // A code that matches none of the three is ignored. The try also covers whatever the seams and
    // event listeners throw while a reply is being handed out.
    try {
        if (name == ServerCommands::RegisterCheckDeviceUser)
            HandleCheckDeviceUser(message);
        else if (name == ServerCommands::UserAuthorize)
            HandleAuthorize(message);
        else if (name == ServerCommands::SysReconnect)
            HandleReconnect(message);
    } catch (const std::exception& error) {
        ReplyUnreadable(name, error);
    }
}

void UserActionDispatcher::HandleCheckDeviceUser(const Json& reply)
{
    if (JsonExtensions::GetInt(reply, "result") != Results::Success) {
        Debug::LogWarning("User doesn't exist!");
        AlertSignInRefused("The game server did not recognise this device. Please try again.");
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
    Account().UserExists(user);
}

void UserActionDispatcher::HandleAuthorize(const Json& reply)
{
    if (JsonExtensions::GetInt(reply, "result") != Results::Success) {
        Debug::LogWarning("Authorization failed " + reply.dump());
        AlertSignInRefused("The game server refused the sign-in. Please try again.");
        return;
    }
    Debug::Log("Authorized successful");
    // The version data goes out before CanPlay is asked, so that the account layer can judge the
    // installed version by it.
    Account().VersionAuthorized(Required(reply, "app_v"));
    // Stopping here means no feature gets its part, the connection is not told of the
    // authorization and no screen opens.
    if (!Account().CanPlay()) {
        Debug::LogWarning("Authorized successful");
        return;
    }
    AuthorizeSteps(reply);
}

// Collects the account fields in a local record, hands the other parts to their receivers, and
// delivers the record near the end. If a step throws before that, receivers already served keep
// their parts, but the account layer never gets a half-checked record.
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
    // Presence alone counts: "__ad": false still sets IsAdmin. "is_using_test_ads" below is read
    // the same way.
    account.IsAdmin = reply.contains("__ad");
    account.TablesPlayed = JsonExtensions::GetInt(reply, "stat_tp", 0);
    account.UsernameUpdateCost = JsonExtensions::GetInt(reply, "username_update_cost", 0);
    account.Streak = JsonExtensions::GetInt(reply, "streak", 0);
    account.MoneySpent = JsonExtensions::GetInt(reply, "m_sp", 0);

    // Each feature manager's part, in reply order.
    HandPart(WhenSaloonsReceived, [&](auto& e) { e.Raise(Required(reply, "saloons"), JsonExtensions::GetInt(reply, "b_d", 5)); });
    // A key in these steps is needed only while its event has a listener: a reply without "levels"
    // passes when nobody listens and throws when somebody does.
    HandPart(WhenLevelsReceived, [&](auto& e) { e.Raise(Required(reply, "levels")); });
    HandPart(WhenVipLevelsReceived, [&](auto& e) { e.Raise(Required(reply, "vip_levels")); });
    HandPart(WhenChestsReceived, [&](auto& e) { e.Raise(Required(reply, "chests")); });
    HandPart(WhenVaultsReceived, [&](auto& e) { e.Raise(Required(reply, "vaults")); });
    HandPart(WhenInboxReceived, [&](auto& e) {
        // The one guarded step: whatever goes wrong here leaves the inbox as it was.
        try {
            // A missing "announcements" throws and the inbox is not raised either. A value of
            // another kind, such as null, becomes an empty array and the inbox still goes out.
            const auto& announcements = reply.at("announcements");
            e.Raise(reply.at("inbox"), announcements.is_array() ? announcements : Json::array());
        } catch (const std::exception&) {
        }
    });
    HandPart(WhenGiftsReceived, [&](auto& e) { e.Raise(GiftData::FromJArray(Required(reply, "gift_list"))); });
    HandPart(WhenFriendsReceived, [&](auto& e) { e.Raise(Required(reply, "friends"), Required(reply, "pending_freq")); });
    HandPart(WhenLeaguesReceived, [&](auto& e) { e.Raise(Required(reply, "leagues")); });
    HandPart(WhenWatchWinReceived, [&](auto& e) { e.Raise(Required(reply, "watch_win")); });
    HandPart(WhenLuckyWheelReceived, [&](auto& e) { e.Raise(Required(reply, "lucky_wheel")); });
    HandPart(WhenChallengesReceived, [&](auto& e) { e.Raise(Required(reply, "challenges")); });
    // No listener test here: "avatars", "daily_bonus", "referral" and "point_gaps" must be
    // present, or the authorization ends as unreadable.
    Account().AvatarsAuthorized(Required(reply, "avatars"));
    account.DailyBonusProgress = Required(reply, "daily_bonus");
    account.ReferralProgress = Required(reply, "referral");
    Table().PointGaps(Required(reply, "point_gaps"));
    HandPart(WhenShopReceived, [&](auto& e) { e.Raise(Required(reply, "shop"), Required(reply, "piggy_bank")); });

    // Only "requires_sync" changes this. A restore_data of {"saloon_id": 3} raises the saloon
    // event and still opens the lobby; with "requires_sync" added, the table is restored too and
    // its screen opens.
    ViewKey firstScreen = ViewKey::Lobby;
    if (const auto* restore = JsonExtensions::TryGetJson(reply, "restore_data")) {
        if (restore->contains("saloon_id"))
            WhenRestoredInSaloon.Raise(JsonExtensions::GetInt(*restore, "saloon_id"));
        if (restore->contains("requires_sync")) {
            Debug::LogWarning("RECONNECT -> In game");
            bool isActive = JsonExtensions::GetBool(*restore, "is_active", false);
            Table().GameRestoredAtAuthorize(isActive, JsonExtensions::TryGetJson(*restore, "last_end_result"));
            firstScreen = ViewKey::Table;
        }
    }
    if (auto* ads = AdsManager::Instance())
        ads->Authorized(reply.contains("is_using_test_ads"));

    // The connection is told first, so requests made by the account layer, the event's listeners
    // or the first screen come after it.
    if (auto* network = NetworkManager::Instance())
        network->Authorized();
    Account().Authorized(account);
    WhenUserAuthorized.Raise();
    // Shown last, so that the screen opens on data the managers and the account have already
    // received.
    if (auto* views = ViewManager::Instance())
        views->Show(firstScreen);
}

void UserActionDispatcher::HandleReconnect(const Json& reply)
{
    int result = JsonExtensions::GetInt(reply, "result");
    if (result == Results::Success) {
        if (auto* vibration = VibrationManager::Instance())
            vibration->Success();
        if (reply.contains("saloon_id"))
            WhenRestoredInSaloon.Raise(JsonExtensions::GetInt(reply, "saloon_id"));
        if (reply.contains("chips"))
            Account().SetChips(JsonExtensions::GetLong(reply, "chips"));
        // Told before the sync requests below are sent through the same connection.
        if (auto* network = NetworkManager::Instance())
            network->Reconnected();
        // "in_table" also counts by presence alone. At a table the state is requested afresh, as
        // this handler reads none from the reply.
        if (reply.contains("in_table"))
            TableServices::SyncTable();
        else
            Table().ReturnToLobby();
        UserServices::SyncPlayReward();
        return;
    }
    // A listed failure ends the session: the reconnect screen is hidden, then Shutdown gets the
    // reason, for example UserBanned for RetryConnectUserBanned.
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
    // Unlike AlertSignInRefused, the retry sends the device check directly instead of going
    // through the account session.
    if (auto* views = ViewManager::Instance())
        views->Alert("Sign-in failed", "Your account could not be loaded. Please try again.", "RETRY",
            [] { UserServices::CheckDeviceUser(); });
}

}

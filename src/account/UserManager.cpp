/*
 * Keeps the signed-in account's state and announces its changes to the rest of the app. A Prepare
 * method loads the identity for a sign-in, UserExists takes the device user's credentials and asks
 * the server to resume or authorize, and Authorized copies in the answer. The setters store a
 * value before raising its event, so listeners can read the new value back from the manager. Reset
 * goes through the same setters, so listeners also hear the account being emptied.
 */
#include "account/UserManager.h"

#include "account/LevelLadder.h"
#include "account/LoginManager.h"
#include "account/TestAccounts.h"
#include "engine/DelayedCall.h"
#include "engine/Debug.h"
#include "foundation/EventManager.h"
#include "foundation/NotificationManager.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "net/LevelServices.h"
#include "net/UserServices.h"
#include "platform/DeviceInfo.h"

#include <utility>

namespace qb {

void UserManager::Awake()
{
    PlatformId = PlatformAndroid;
    DeviceId = platform::DeviceInfo::UniqueIdentifier();
}

void UserManager::OnEnable()
{
    // The lambda reads ProfileId and UserTag when the event fires, not when it subscribes.
    _dispatcherListeners += UserActionDispatcher::WhenUserAuthorized.Subscribe([this] {
        if (auto* errors = ErrorManager::Instance())
            errors->SetUser(ProfileId, UserTag);
    });
}

void UserManager::Init()
{
    Reset();
    if (auto* login = LoginManager::Instance())
        login->Init();
}

// Events raised by the earlier setters arrive while IsAuthorized still has its old value; only the
// auth type event at the end comes after it is false.
void UserManager::Reset()
{
    FbUid.reset();
    SetChips(0);
    SetGems(0);
    SetRewardTokens(0);
    SetXp(0);
    SetVipPoints(0);
    UserTag.clear();
    AuthorizedChannelId.clear();
    DailyBonusProgress.reset();
    SetSettings(0);
    ReferralProgress.reset();
    IsAuthorized = false;
    SetAuthTypeId(AuthType::None);
}

// With signOutFromSessions false only the local state is cleared, and LoginManager is not told.
void UserManager::Logout(bool signOutFromSessions)
{
    // Tracked before Reset, which sets the auth type to None and would make the event say "None".
    if (auto* events = EventManager::Instance())
        events->TrackLogout(AuthTypeString());
    Reset();
    if (!signOutFromSessions)
        return;
    if (auto* login = LoginManager::Instance())
        login->TryLogout();
}

void UserManager::PrepareGuestLogin()
{
    Reset();
    IsGuest = true;
    FirebaseUserData.reset();
    FirebaseUid.reset();
}

// The reset happens even without a session, so a missing one leaves an emptied account and no new
// identity. An absent e-mail becomes an empty string.
void UserManager::PrepareFacebookLogin(const std::optional<FacebookSessionData>& session)
{
    Reset();
    if (!session)
        return;
    FbUid = session->Uid;
    FullName = session->Name;
    Email = session->Email.value_or("");
    FirebaseUserData.reset();
    FirebaseUid.reset();
    IsTestUser = false;
    IsGuest = false;
}

// Replaces the identity fields without a Reset. An id outside the table, such as -1 or 5, changes
// nothing.
void UserManager::PrepareTestUserFacebookData(int testerId)
{
    if (testerId < 0 || testerId >= static_cast<int>(TestAccounts.size()))
        return;
    const auto& account = TestAccounts[static_cast<size_t>(testerId)];
    FbUid = account.FbUid;
    FullName = account.FullName;
    Email = account.Email;
    IsTestUser = true;
}

// Works like PrepareFacebookLogin, but also keeps the whole user record in FirebaseUserData.
void UserManager::PrepareFirebaseLogin(const std::optional<platform::IdentityUser>& user)
{
    Reset();
    if (!user)
        return;
    FullName = user->DisplayName;
    Email = user->Email;
    FirebaseUid = user->UserId;
    FirebaseUserData = user;
    IsTestUser = false;
    IsGuest = false;
}

// The setters raise their events while the account is only partly copied: a chips listener, for
// instance, runs before IsAuthorized is set. Code that needs the complete account should wait for
// OnUserAuthorized, raised last.
void UserManager::Authorized(const AuthorizedAccount& account)
{
    SetAuthTypeId(account.AuthType);
    SetChips(account.Chips);
    SetGems(account.Gems);
    SetRewardTokens(account.RewardTokens);
    SetXp(account.Xp);
    SetVipPoints(account.VipPoints);
    UserTag = account.UserTag;
    AuthorizedChannelId = account.AuthorizedChannelId;
    DailyBonusProgress = account.DailyBonusProgress;
    SetSettings(account.Settings);
    ReferralProgress = account.ReferralProgress;
    IsAuthorized = true;
    // The server's link replaces whatever id the sign-in had put here.
    FbUid = account.LinkedFbUid;
    FirebaseSignInProvider = account.FirebaseSignInProvider;
    HasLinkedFirebase = account.HasLinkedFirebase;
    SetAvatarId(account.AvatarId);
    IsAdmin = account.IsAdmin;
    SetTablesPlayed(account.TablesPlayed);
    UsernameUpdateCost = account.UsernameUpdateCost;
    SetWinStreak(account.Streak);
    MoneySpent = account.MoneySpent;

    // Tracking comes after the copy because AuthTypeString needs both the auth type and the
    // sign-in provider.
    if (auto* events = EventManager::Instance()) {
        events->TrackLogin(AuthTypeString());
        if (IsSignedUpThisSession())
            events->TrackSignup(*SignedUpIn);
    }
    if (auto* notifications = NotificationManager::Instance(); notifications && notifications->IsPushCredentialsReady())
        notifications->SynchronizePushToken();
    // Derived from the settings, so it has to follow SetSettings.
    IsGameRequestsEnabled = IsSettingOn(AppSettings::GameRequests);
    OnUserAuthorized.Raise();
}

// Stores the credentials first, then picks one of two requests. Reconnect is sent only when the
// network is reconnecting, the account is authorized and a channel id is known; every other case
// authorizes, using the Email left by the earlier sign-in step.
void UserManager::UserExists(const DeviceUser& user)
{
    engine::Debug::Log("WhenUserExists");
    ProfileId = user.ProfileId;
    FbUid = user.FbUid;
    FirebaseUid = user.FirebaseUid;
    IsGuest = user.IsGuest;
    Username = user.Username;
    AuthKey = user.AuthKey;
    SignedUpIn = user.SignupSource;
    auto* network = NetworkManager::Instance();
    const bool reconnecting = network && network->IsReconnecting();
    // Only an authorized session has a channel to resume; a drop before the first
    // authorization is recovered by authorizing.
    if (reconnecting && IsAuthorized && !AuthorizedChannelId.empty()) {
        UserServices::Reconnect(user.AuthKey, user.ProfileId);
        return;
    }
    if (reconnecting)
        engine::Debug::Log("No session to resume yet; authorizing");
    UserServices::Authorize(user.AuthKey, user.ProfileId, user.Username, PlatformId, Email);
}

void UserManager::SetChips(int64_t chips)
{
    _chips = chips;
    OnChipsUpdated.Raise(chips);
}

void UserManager::SetGems(int gems)
{
    _gems = gems;
    OnGemsUpdated.Raise(gems);
}

// OnXpUpdated is raised before the level is worked out, so its listeners still see the previous
// level.
void UserManager::SetXp(int xp)
{
    _xp = xp;
    OnXpUpdated.Raise();
    SetCurrentLevel(LevelLadderSeam->GetLevelByXp(xp));
}

// Announces only a climb between two known levels. Going from id 3 to 4 is tracked and announced;
// a first level, a null one, the same one or a drop is just stored.
void UserManager::SetCurrentLevel(std::shared_ptr<const Level> level)
{
    auto previous = std::exchange(_currentLevel, std::move(level));
    if (!previous || !_currentLevel || LevelLadderSeam->IdOf(*previous) >= LevelLadderSeam->IdOf(*_currentLevel))
        return;
    if (auto* events = EventManager::Instance())
        events->TrackLevelUp(LevelLadderSeam->IdOf(*_currentLevel));
    // The lambda holds its own shared pointer, which keeps the old level alive until the delay
    // ends. Listeners receive that old level, not the new one.
    engine::DelayedCall(LevelUpNoticeDelay, [previous] {
        OnLevelUpdated.Raise(previous);
        LevelServices::GetUnclaimedLevelRewards();
    }, true);
}

void UserManager::SetRewardTokens(int tokens)
{
    _rewardTokens = tokens;
    OnRewardTokensUpdated.Raise();
}

void UserManager::SetVipPoints(int points)
{
    _vipPoints = points;
    OnVipLevelUpdated.Raise();
}

void UserManager::SetSettings(int settings)
{
    _settings = settings;
    OnSettingsUpdated.Raise();
}

void UserManager::SetAvatarId(int avatarId)
{
    _avatarId = avatarId;
    OnAvatarUpdated.Raise();
}

void UserManager::SetTablesPlayed(int tablesPlayed)
{
    _tablesPlayed = tablesPlayed;
    OnTablesPlayedUpdated.Raise(tablesPlayed);
}

void UserManager::SetWinStreak(int streak)
{
    // Worked out before the old streak is overwritten: 3 to 0 raises the event, 0 to 0 does not.
    bool ended = streak == 0 && _winStreak > 0;
    _winStreak = streak;
    if (ended)
        OnWinStreakEnded.Raise();
}

void UserManager::SetAuthTypeId(int authType)
{
    _authTypeId = authType;
    OnAuthTypeUpdated.Raise(authType);
}

// Counts locally on top of the total that Authorized stored. The exact comparisons make each
// milestone fire on one step only: 0 to 1 for the first game, 4 to 5 for the fifth.
void UserManager::PlayedTable()
{
    SetTablesPlayed(_tablesPlayed + 1);
    auto* events = EventManager::Instance();
    if (events && _tablesPlayed == 1)
        events->TrackFirstGamePlayed();
    else if (events && _tablesPlayed == 5)
        events->TrackFifthGamePlayed();
}

// Without a bonus record there is nothing to mark, and no event is raised.
void UserManager::DailyBonusClaimed()
{
    if (!DailyBonusProgress)
        return;
    // The flag sits in the record's "progress", where the lobby and the daily bonus read it.
    auto progress = DailyBonusProgress->find("progress");
    // When "progress" is missing or not an object, the flag goes at the top level of the record
    // instead.
    if (progress != DailyBonusProgress->end() && progress->is_object())
        (*progress)["is_reward_ready"] = false;
    else
        (*DailyBonusProgress)["is_reward_ready"] = false;
    OnDailyBonusProgressUpdated.Raise();
}

// Only an authorized guest can link; the log gives the reason for each refusal.
bool UserManager::CanLinkFirebase() const
{
    if (!IsAuthorized) {
        engine::Debug::Log("⚡ Cannot link with firebase, IsAuthorized = false");
        return false;
    }
    if (_authTypeId != AuthType::Guest) {
        engine::Debug::Log("⚡ Cannot link with firebase, AuthTypeId = " + std::to_string(_authTypeId));
        return false;
    }
    engine::Debug::Log("⚡ AuthType is Guest, can link with firebase");
    return true;
}

// The auth type changes before the event, so a listener calling CanLinkFirebase is already
// refused.
void UserManager::LinkedWithFacebook(const std::string& fbUid, int64_t linkReward)
{
    SetAuthTypeId(AuthType::Facebook);
    FbUid = fbUid;
    OnLinkedWithFacebook.Raise(linkReward);
}

void UserManager::LinkedWithFirebase(int64_t rewardGiven)
{
    SetAuthTypeId(AuthType::Firebase);
    HasLinkedFirebase = true;
    OnLinkedWithFirebase.Raise(rewardGiven);
}

// The cost stored here is the one given with the new name. Nothing is subtracted from the gems
// locally; the balance is left to RefreshGems.
void UserManager::UsernameUpdated(const std::string& username, int usernameUpdateCost)
{
    Username = username;
    FullName = username;
    UsernameUpdateCost = usernameUpdateCost;
    OnUsernameUpdated.Raise();
    UserServices::RefreshGems();
}

// Names the auth type for the login and logout events; Firebase also carries its provider, and any
// unlisted value reads as "None".
std::string UserManager::AuthTypeString() const
{
    switch (_authTypeId) {
    case AuthType::Guest: return "Guest";
    case AuthType::Facebook: return "Facebook";
    case AuthType::Firebase: return "Firebase - " + FirebaseSignInProvider;
    default: return "None";
    }
}

}

/*
 * Stands between callers and the account managers: questions are answered from the managers'
 * current values, and changes are passed on to a manager, to SettingsSync or to a view. The
 * methods keep no state; where they need a manager they fetch its instance during the call and
 * test it for null. Without one, a question gets a default answer such as false, zero or nullopt,
 * and a change is dropped silently. Subscriptions go to static events of UserManager and need no
 * instance. Picture requests have checks of their own, on the query before it is sent and on the
 * pixels that come back.
 */
#include "account/AccountAnswers.h"

#include "account/AvatarManager.h"
#include "account/LoginManager.h"
#include "account/SettingsSync.h"
#include "account/UserManager.h"
#include "account/UserProfileData.h"
#include "account/VersionManager.h"
#include "engine/Debug.h"
#include "foundation/AdsManager.h"
#include "foundation/ViewExtras.h"
#include "platform/SocialNetwork.h"
#include "ui/ViewManager.h"

#include <algorithm>
#include <cctype>

namespace qb {

bool AccountSessionAnswer::IsAuthorized() const
{
    auto* user = UserManager::Instance();
    return user && user->IsAuthorized;
}

std::optional<std::string> AccountSessionAnswer::DeviceId() const
{
    auto* user = UserManager::Instance();
    // The caller cannot tell a missing user manager from a manager without a device id, as both
    // give nullopt.
    return user ? user->DeviceId : std::nullopt;
}

int AccountSessionAnswer::PlatformId() const
{
    auto* user = UserManager::Instance();
    // The fallback is a real platform id, so a caller cannot tell from the answer that there was
    // no user manager.
    return user ? user->PlatformId : UserManager::PlatformAndroid;
}

std::string AccountSessionAnswer::AuthorizedChannelId() const
{
    auto* user = UserManager::Instance();
    return user ? user->AuthorizedChannelId : std::string();
}

std::optional<nlohmann::ordered_json> AccountSessionAnswer::FacebookSession() const
{
    auto* login = LoginManager::Instance();
    // The session data is tested as well as the manager, because it is dereferenced below and can
    // be null while the manager exists.
    if (!login || !login->CurrentFacebookSessionData())
        return std::nullopt;
    return login->CurrentFacebookSessionData()->ToJson();
}

std::optional<nlohmann::ordered_json> AccountSessionAnswer::FirebaseSession() const
{
    auto* login = LoginManager::Instance();
    if (!login || !login->HasFirebaseSession())
        return std::nullopt;
    return login->FirebaseSessionData();
}

bool AccountSessionAnswer::SignedInWithFacebook() const
{
    auto* login = LoginManager::Instance();
    return login && login->SignedInWithFacebook();
}

bool AccountSessionAnswer::SignedInWithFirebase() const
{
    auto* login = LoginManager::Instance();
    return login && login->SignedInWithFirebase;
}

std::optional<std::string> AccountSessionAnswer::FirebaseToken() const
{
    auto* login = LoginManager::Instance();
    return login ? login->FirebaseToken : std::nullopt;
}

void AccountSessionAnswer::Logout(bool signOut)
{
    if (auto* user = UserManager::Instance())
        user->Logout(signOut);
}

// Only raises the flag; nothing here lowers it again.
void AccountSessionAnswer::SetSwitchedAccount()
{
    if (auto* login = LoginManager::Instance())
        login->SwitchedAccount = true;
}

void AccountSessionAnswer::RestartSignIn()
{
    if (auto* login = LoginManager::Instance())
        login->RestartSignIn();
}

bool AccountNavigatorAnswer::IsAdmin() const
{
    auto* user = UserManager::Instance();
    return user && user->IsAdmin;
}

int64_t AccountNavigatorAnswer::Chips() const
{
    auto* user = UserManager::Instance();
    // Zero stands both for an empty balance and for a missing user manager.
    return user ? user->Chips() : 0;
}

engine::Subscription AccountNavigatorAnswer::SubscribeToUserAuthorized(std::function<void()> listener)
{
    return UserManager::OnUserAuthorized.Subscribe(std::move(listener));
}

int AccountGemBalance::Gems() const
{
    auto* user = UserManager::Instance();
    return user ? user->Gems() : 0;
}

engine::Subscription AccountGemBalance::SubscribeToGemsUpdated(std::function<void()> listener)
{
    // The event passes an int that the listener has no parameter for, so a small wrapper drops it.
    // A listener that wants the balance asks Gems() for it.
    return UserManager::OnGemsUpdated.Subscribe([listener = std::move(listener)](int) { listener(); });
}

PlayerPictures::SpritePtr AccountPlayerPictures::AvatarSprite(int avatarId) const
{
    auto* avatars = AvatarManager::Instance();
    return avatars ? avatars->GetSpriteForAvatar(avatarId) : nullptr;
}

PlayerPictures::SpritePtr AccountPlayerPictures::DefaultAvatar() const
{
    auto* avatars = AvatarManager::Instance();
    return avatars ? avatars->DefaultAvatarSprite() : nullptr;
}

bool AccountPlayerPictures::HasFacebookAccessToken() const
{
    auto* login = LoginManager::Instance();
    return login && login->HasFacebookAccessToken();
}

namespace {

constexpr std::string_view PictureSuffix = "/picture?type=large";

// Accepts ASCII letters, digits, hyphens and underscores: "10_a-b" passes, "me/friends" fails on
// its slash. Emptiness is tested apart because all_of is true for an empty range, and the
// characters are taken as unsigned because isalnum is undefined for negative values.
bool IsPlainSocialId(std::string_view id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// Gives either an error text with a null sprite or an empty error with a sprite, so callers can
// test either part.
PictureDownloads::Answer PictureOf(const platform::SocialPictureResult& result)
{
    if (!result.Error.empty())
        return { result.Error, nullptr };
    // Four bytes to a pixel, so a 50 x 50 picture needs 10000. Negative sizes are raised to 0
    // first, since -1 turned into size_t would become a huge number; a zero product is then
    // refused below.
    const size_t expected = size_t(std::max(result.Width, 0)) * size_t(std::max(result.Height, 0)) * 4;
    if (!result.Rgba || expected == 0 || result.Rgba->size() != expected)
        return { "the picture's pixels do not match its size", nullptr };
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Profile Picture";
    sprite->width = result.Width;
    sprite->height = result.Height;
    sprite->pixels = result.Rgba;
    return { {}, sprite };
}

}

// Takes queries of one form only, a plain id followed by the suffix: "12345/picture?type=large" is
// checked as "12345" and then sent on whole. A refused query is answered at once, so the callback
// can run before Request returns.
void SocialPictureDownloads::Request(const std::string& query, std::function<void(const Answer&)> callback)
{
    const bool isPicture = query.size() > PictureSuffix.size() && query.ends_with(PictureSuffix);
    // The suffix test has to come first: for a query shorter than the suffix the subtraction would
    // wrap around to a huge length.
    if (!isPicture || !IsPlainSocialId(std::string_view(query).substr(0, query.size() - PictureSuffix.size()))) {
        engine::Debug::LogError("A profile picture was asked for an id that is not a plain social id; nothing is downloaded");
        callback({ "invalid social id", nullptr });
        return;
    }
    // The callback moves into the lambda, which captures nothing of this object and so does not
    // depend on it when the answer arrives.
    platform::SocialNetwork::Current().GraphGetPicture(query,
        [callback = std::move(callback)](const platform::SocialPictureResult& result) { callback(PictureOf(result)); });
}

void AccountChangesAnswer::SettingsSaved(int settings)
{
    if (auto* sync = SettingsSync::Instance())
        sync->Saved(settings);
}

void AccountChangesAnswer::ProfileReceived(const nlohmann::json& user, const std::string& tab)
{
    // The profile is built before the view manager is looked up, so the JSON is read even when
    // there is no view to show it. It is const and shared, and the view gets it together with the
    // tab to open.
    auto profile = std::make_shared<const UserProfileData>(UserProfileData::FromJson(user));
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Profile, UserProfileExtras { std::move(profile), tab }, true);
}

void AccountChangesAnswer::AvatarSaved(int avatarId)
{
    if (auto* manager = UserManager::Instance())
        manager->SetAvatarId(avatarId);
}

void AccountChangesAnswer::UsernameSaved(const std::string& username, int usernameUpdateCost)
{
    if (auto* manager = UserManager::Instance())
        manager->UsernameUpdated(username, usernameUpdateCost);
}

void AccountChangesAnswer::LinkedWithFacebook(const std::string& fbUid, int64_t linkReward)
{
    if (auto* manager = UserManager::Instance())
        manager->LinkedWithFacebook(fbUid, linkReward);
}

// Hands the reward to the user manager; the login manager is told that the link is complete
// through a separate call, LinkWithFirebaseCompleted.
void AccountChangesAnswer::LinkedWithFirebase(int64_t linkReward)
{
    if (auto* manager = UserManager::Instance())
        manager->LinkedWithFirebase(linkReward);
}

void AccountChangesAnswer::LinkWithFirebaseCompleted()
{
    if (auto* login = LoginManager::Instance())
        login->LinkWithFirebaseCompleted();
}

void AccountRepliesAnswer::UserExists(const DeviceUser& user)
{
    if (auto* manager = UserManager::Instance())
        manager->UserExists(user);
}

void AccountRepliesAnswer::VersionAuthorized(const nlohmann::json& appVersions)
{
    if (auto* versions = VersionManager::Instance())
        versions->Authorized(appVersions);
}

bool AccountRepliesAnswer::CanPlay()
{
    auto* versions = VersionManager::Instance();
    // Unlike the other yes-or-no answers here, this one defaults to true: without a version
    // manager play is allowed, and only an existing one can forbid it.
    return !versions || versions->CanPlay();
}

void AccountRepliesAnswer::AvatarsAuthorized(const nlohmann::json& avatars)
{
    if (auto* manager = AvatarManager::Instance())
        manager->Authorized(avatars);
}

void AccountRepliesAnswer::Authorized(const AuthorizedAccount& account)
{
    if (auto* manager = UserManager::Instance())
        manager->Authorized(account);
}

void AccountRepliesAnswer::SetChips(int64_t chips)
{
    if (auto* manager = UserManager::Instance())
        manager->SetChips(chips);
}

}

#pragma once

#include "net/AccountMessages.h"
#include "net/AccountSession.h"
#include "net/SignInAnswers.h"
#include "ui/GemBalance.h"
#include "ui/NavigatorQuestions.h"
#include "ui/PlayerPictures.h"

namespace qb {

// The account's answers to the connection layer: who is signed in, the device and the
// held sessions, and ending the session.
class AccountSessionAnswer final : public AccountSession {
public:
    bool IsAuthorized() const override;
    std::optional<std::string> DeviceId() const override;
    int PlatformId() const override;
    std::string AuthorizedChannelId() const override;
    std::optional<nlohmann::ordered_json> FacebookSession() const override;
    std::optional<nlohmann::ordered_json> FirebaseSession() const override;
    bool SignedInWithFacebook() const override;
    bool SignedInWithFirebase() const override;
    std::optional<std::string> FirebaseToken() const override;
    // None: this client has no push service yet.
    std::optional<std::string> PushToken() const override { return std::nullopt; }
    void Logout(bool signOut) override;
    void SetSwitchedAccount() override;
    void RestartSignIn() override;
};

// What the navigator reads of the account.
class AccountNavigatorAnswer final : public NavigatorAccount {
public:
    bool IsAdmin() const override;
    int64_t Chips() const override;
    engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) override;
};

// The header's gem balance.
class AccountGemBalance final : public GemBalance {
public:
    int Gems() const override;
    engine::Subscription SubscribeToGemsUpdated(std::function<void()> listener) override;
};

// Avatars from AvatarManager, the social-network token from LoginManager.
class AccountPlayerPictures final : public PlayerPictures {
public:
    SpritePtr AvatarSprite(int avatarId) const override;
    SpritePtr DefaultAvatar() const override;
    bool HasFacebookAccessToken() const override;
};

// Profile pictures from the social network's picture query. A social id that is not
// plain letters, digits, '-' or '_' is refused: it would reach another graph path.
class SocialPictureDownloads final : public PictureDownloads {
public:
    void Request(const std::string& query, std::function<void(const Answer&)> callback) override;
};

// The account replies: the settings word to the settings sync, the profile to its screen,
// the rest to UserManager and LoginManager.
class AccountChangesAnswer final : public AccountChanges {
public:
    void SettingsSaved(int settings) override;
    void ProfileReceived(const nlohmann::json& user, const std::string& tab) override;
    void AvatarSaved(int avatarId) override;
    void UsernameSaved(const std::string& username, int usernameUpdateCost) override;
    void LinkedWithFacebook(const std::string& fbUid, int64_t linkReward) override;
    void LinkedWithFirebase(int64_t linkReward) override;
    void LinkWithFirebaseCompleted() override;
};

// The sign-in replies' account parts, to UserManager, VersionManager and AvatarManager.
class AccountRepliesAnswer final : public AccountReplies {
public:
    void UserExists(const DeviceUser& user) override;
    void VersionAuthorized(const nlohmann::json& appVersions) override;
    bool CanPlay() override;
    void AvatarsAuthorized(const nlohmann::json& avatars) override;
    void Authorized(const AuthorizedAccount& account) override;
    void SetChips(int64_t chips) override;
};

}

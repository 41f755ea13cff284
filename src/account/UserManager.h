/*
 * Keeps the signed-in player's account record in one place and lets the rest of the program follow
 * its changes. Balances, settings and similar values are private: plain accessors read them and
 * the Set methods write them, so that listeners of the static events hear of a change. The public
 * fields can be assigned directly, and such an assignment notifies nobody. A sign-in is staged by
 * one of the Prepare methods, and its results arrive through UserExists and Authorized.
 */
#pragma once

#include "account/AccountTypes.h"
#include "account/FacebookSessionData.h"
#include "engine/Event.h"
#include "foundation/Constants.h"
#include "foundation/MonoSingleton.h"
#include "net/SignInReplies.h"
#include "platform/IdentityService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qb {

// A declaration is enough here, because shared_ptr can hold and pass an incomplete type; code that
// looks inside a level needs the full definition.
class Level;

// The signed-in player's own account. Every balance or setting assignment raises its
// event, also when the value is unchanged.
class UserManager final : public MonoSingleton<UserManager> {
public:
    static constexpr int PlatformAndroid = Platform::Android;

    // The events are static, so a listener can subscribe without an instance, as
    // UserSettingsSwitches does.
    static inline engine::Event<> OnUserAuthorized;
    static inline engine::Event<> OnXpUpdated;
    // Five seconds of real time after a level rise, with the level before it.
    static inline engine::Event<std::shared_ptr<const Level>> OnLevelUpdated;
    static constexpr float LevelUpNoticeDelay = 5;
    static inline engine::Event<> OnRewardTokensUpdated;
    static inline engine::Event<> OnVipLevelUpdated;
    static inline engine::Event<int64_t> OnChipsUpdated;
    static inline engine::Event<int> OnGemsUpdated;
    static inline engine::Event<int> OnAuthTypeUpdated;
    static inline engine::Event<> OnSettingsUpdated;
    static inline engine::Event<> OnAvatarUpdated;
    static inline engine::Event<int> OnTablesPlayedUpdated;
    static inline engine::Event<> OnDailyBonusProgressUpdated;
    static inline engine::Event<int64_t> OnLinkedWithFacebook;
    static inline engine::Event<int64_t> OnLinkedWithFirebase;
    static inline engine::Event<> OnUsernameUpdated;
    static inline engine::Event<> OnWinStreakEnded;

    // Resets the session part of the record and starts the sign-in services.
    void Init();
    void Reset();
    void Logout(bool signOutFromSessions);

    void PrepareGuestLogin();
    void PrepareFacebookLogin(const std::optional<FacebookSessionData>& session);
    void PrepareFirebaseLogin(const std::optional<platform::IdentityUser>& user);
    // A tester's social-network identity (ids 0 to 4); any other id changes nothing.
    void PrepareTestUserFacebookData(int testerId);

    // The device is known: store who it is, then authorize or resume the dropped session.
    void UserExists(const DeviceUser& user);
    void Authorized(const AuthorizedAccount& account);

    void SetChips(int64_t chips);
    void SetGems(int gems);
    void SetXp(int xp);
    void SetRewardTokens(int tokens);
    void SetVipPoints(int points);
    void SetSettings(int settings);
    void SetAvatarId(int avatarId);
    void SetTablesPlayed(int tablesPlayed);
    void SetWinStreak(int streak);
    void SetAuthTypeId(int authType);

    void PlayedTable();
    void DailyBonusClaimed();
    bool CanLinkFirebase() const;
    void LinkedWithFacebook(const std::string& fbUid, int64_t linkReward);
    void LinkedWithFirebase(int64_t rewardGiven);
    void UsernameUpdated(const std::string& username, int usernameUpdateCost);

    // True when at least one bit of the mask is set. With settings 5 (binary 101), asking for 4
    // gives true and asking for 2 gives false; a mask of 6 gives true, because its bit 4 is
    // enough.
    bool IsSettingOn(int setting) const { return (_settings & setting) != 0; }
    // The sign-in type alone does not count: as long as IsAuthorized is false, the answer is false
    // whatever the type.
    bool IsAuthorizedAsGuest() const { return IsAuthorized && _authTypeId == AuthType::Guest; }
    bool IsAuthorizedWithFacebook() const { return IsAuthorized && _authTypeId == AuthType::Facebook; }
    // Goes by the type AuthType::Firebase and does not consult FirebaseSignInProvider.
    bool IsAuthorizedWithApple() const { return IsAuthorized && _authTypeId == AuthType::Firebase; }
    // An empty id counts as no link, the same as an absent one.
    bool HasLinkedFacebook() const { return FbUid && !FbUid->empty(); }
    // One link of either kind is enough to count as saved. IsAuthorized plays no part, so a record
    // with nothing filled in yet reports true.
    bool ProgressUnsaved() const { return !HasLinkedFirebase && !HasLinkedFacebook(); }
    bool DidPurchaseSomething() const { return MoneySpent > 0; }
    // An absent source and SignUpSource::None both mean that no sign-up took place.
    bool IsSignedUpThisSession() const { return SignedUpIn && *SignedUpIn != SignUpSource::None; }
    std::string AuthTypeString() const;

    // UserProfileData::IsSelf compares a profile's id with this one, so it must be set before that
    // answer means anything.
    int ProfileId { 0 };
    std::optional<std::string> Username;
    std::optional<std::string> FullName;
    std::string Email;
    bool IsGuest { false };
    std::optional<std::string> AuthKey;
    std::optional<std::string> SignedUpIn;
    std::optional<std::string> DeviceId;
    int PlatformId { PlatformAndroid };
    std::optional<std::string> FbUid;
    std::optional<std::string> FirebaseUid;
    std::optional<platform::IdentityUser> FirebaseUserData;
    bool HasLinkedFirebase { false };
    std::string FirebaseSignInProvider;
    bool IsAuthorized { false };
    std::string AuthorizedChannelId;
    std::string UserTag;
    bool IsAdmin { false };
    bool IsTestUser { false };
    bool InDevelopmentMode { false };
    bool IsGameRequestsEnabled { false };
    int UsernameUpdateCost { 0 };
    int MoneySpent { 0 };
    std::optional<nlohmann::json> DailyBonusProgress;
    std::optional<nlohmann::json> ReferralProgress;

    int64_t Chips() const { return _chips; }
    int Gems() const { return _gems; }
    int RewardTokens() const { return _rewardTokens; }
    int Xp() const { return _xp; }
    // The level the XP reaches on the ladder; none without a ladder.
    const std::shared_ptr<const Level>& CurrentLevel() const { return _currentLevel; }
    int VipPoints() const { return _vipPoints; }
    int Settings() const { return _settings; }
    int AvatarId() const { return _avatarId; }
    int TablesPlayed() const { return _tablesPlayed; }
    int WinStreak() const { return _winStreak; }
    int AuthTypeId() const { return _authTypeId; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _dispatcherListeners.Reset(); }

private:
    // Private, so outside code has no direct way to assign the level and can just read it through
    // CurrentLevel.
    void SetCurrentLevel(std::shared_ptr<const Level> level);

    int64_t _chips { 0 };
    int _gems { 0 };
    int _rewardTokens { 0 };
    int _xp { 0 };
    // Shared and const: a listener that keeps the level it was handed can go on reading it after
    // this pointer has moved to another one.
    std::shared_ptr<const Level> _currentLevel;
    int _vipPoints { 0 };
    // Starts with the bits of AppSettings::All, so those switches read as on until the account's
    // own settings are assigned.
    int _settings { AppSettings::All };
    int _avatarId { -1 };
    int _tablesPlayed { 0 };
    int _winStreak { 0 };
    int _authTypeId { AuthType::None };
    engine::SubscriptionSet _dispatcherListeners;
};

}

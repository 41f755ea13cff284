#pragma once

#include "platform/SocialNetwork.h"

namespace platform {

struct SocialProfile {
    std::string UserId;
    std::string Name;
    std::optional<std::string> Email;
    std::string TokenString { "local-social-token" };
    std::vector<std::string> Permissions { "public_profile", "email", "gaming_user_picture" };
};

struct SocialFriend {
    std::string Id;
    std::string Name;
};

// A social network on this machine. Every user's profile picture is a portrait drawn from
// the user id, the same each time. Tests script who is logged in, the profile and
// friends, failures and how long each answer takes (real seconds on the manual clock).
class LocalSocialNetwork final : public SocialNetwork {
public:
    void SetSession(std::optional<SocialProfile> profile) { _session = std::move(profile); }
    void SetFriends(std::vector<SocialFriend> friends) { _friends = std::move(friends); }
    void SetInitFails(bool fails) { _initFails = fails; }
    void SetProfileError(std::string error) { _profileError = std::move(error); }
    void SetFriendsError(std::string error) { _friendsError = std::move(error); }
    // Replaces the friends reply's dictionary, to test malformed answers.
    void SetFriendsReply(std::optional<nlohmann::json> reply) { _friendsReply = std::move(reply); }
    // What the next user-started log-in ends with: that user, or a cancel carrying the error text.
    void SetNextLogin(std::optional<SocialProfile> user, std::string error = {})
    {
        _nextLogin = std::move(user);
        _nextLoginError = std::move(error);
    }
    void SetAnswerDelay(double seconds) { _answerDelay = seconds; }
    // Every picture query fails with this text while it is not empty.
    void SetPictureError(std::string error) { _pictureError = std::move(error); }

    const std::vector<std::string>& GraphQueries() const { return _graphQueries; }
    const std::vector<std::string>& LastLoginPermissions() const { return _lastLoginPermissions; }
    int InitCalls() const { return _initCalls; }
    int LogOutCalls() const { return _logOutCalls; }
    int ActivateCalls() const { return _activateCalls; }

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override { ++_activateCalls; }
    bool IsLoggedIn() const override { return _session.has_value(); }
    std::optional<SocialAccessToken> CurrentAccessToken() const override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
        std::function<void(const SocialLoginResult&)> callback) override;
    void GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback) override;
    void GraphGetPicture(const std::string& query, std::function<void(const SocialPictureResult&)> callback) override;
    void LogOut() override;
    void RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> callback) override;

private:
    SocialGraphResult AnswerGraph(const std::string& query) const;
    SocialPictureResult AnswerPicture(const std::string& query) const;

    std::optional<SocialProfile> _session;
    std::vector<SocialFriend> _friends;
    std::optional<nlohmann::json> _friendsReply;
    std::optional<SocialProfile> _nextLogin;
    std::string _nextLoginError;
    std::string _profileError;
    std::string _friendsError;
    std::string _pictureError;
    bool _initFails { false };
    bool _initialized { false };
    double _answerDelay { 0 };
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
    std::vector<std::string> _graphQueries;
    std::vector<std::string> _lastLoginPermissions;
    int _initCalls { 0 };
    int _logOutCalls { 0 };
    int _activateCalls { 0 };
};

}

#pragma once

#include "platform/IdentityService.h"

namespace platform {

// An identity service on this machine: a stored user (or none), its token, token
// failures and slow answers, scripted by tests.
class LocalIdentityService final : public IdentityService {
public:
    // A user signed in on an earlier run: present at start, with no notification.
    void SetStoredUser(std::optional<IdentityUser> user) { _user = std::move(user); }
    // A sign-in now: the user changes and the state-change listeners are notified.
    void SignIn(IdentityUser user);
    void SetToken(std::string token) { _token = std::move(token); }
    void SetTokenStatus(ServiceTaskStatus status) { _tokenStatus = status; }
    void SetAnswerDelay(double seconds) { _answerDelay = seconds; }
    // Notifies the listeners without a change, as the service does when it settles.
    void NotifyStateChanged() { _stateChanged.Raise(); }

    int SignOutCalls() const { return _signOutCalls; }
    int TokenRequests() const { return _tokenRequests; }

    std::optional<IdentityUser> CurrentUser() const override { return _user; }
    engine::Subscription SubscribeStateChanged(std::function<void()> listener) override
    {
        return _stateChanged.Subscribe(std::move(listener));
    }
    void GetIdToken(bool forceRefresh, std::function<void(const IdentityTokenResult&)> callback) override;
    void SignOut() override;
    // An Apple credential is taken when its token was issued for the digest of the raw
    // nonce; the user is then the token's subject, and the token reads "local-id:<user id>".
    void SignInWithCredential(const IdentityCredential& credential, std::function<void(const IdentitySignInResult&)> callback) override;
    void SetSignInStatus(ServiceTaskStatus status) { _signInStatus = status; }
    static constexpr const char* TokenPrefix = "local-id:";

private:
    std::optional<IdentityUser> _user;
    std::string _token { "local-identity-token" };
    ServiceTaskStatus _tokenStatus { ServiceTaskStatus::Completed };
    ServiceTaskStatus _signInStatus { ServiceTaskStatus::Completed };
    double _answerDelay { 0 };
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
    engine::Event<> _stateChanged;
    int _signOutCalls { 0 };
    int _tokenRequests { 0 };
};

}

#pragma once

#include "engine/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// A user of the identity service.
struct IdentityUser {
    std::string UserId;
    std::string DisplayName;
    std::string Email;
    std::string PhotoUrl;
    std::string ProviderId;
    bool IsValid { true };
};

enum class ServiceTaskStatus { Completed, Canceled, Faulted };

inline constexpr const char* AppleProviderId = "apple.com";

struct IdentityTokenResult {
    ServiceTaskStatus Status { ServiceTaskStatus::Completed };
    std::string Token;
    std::string Error;
};

// A sign-in credential of another provider, for example sign in with Apple: its identity
// token, the raw nonce whose digest the provider signed, and its authorization code.
struct IdentityCredential {
    std::string ProviderId;
    std::string IdToken;
    std::string RawNonce;
    std::string AuthorizationCode;
};

struct IdentitySignInResult {
    ServiceTaskStatus Status { ServiceTaskStatus::Completed };
    std::optional<IdentityUser> User;
    std::string Error;
};

// The identity service's auth object. Callbacks and notifications come on the main thread.
class IdentityService {
public:
    virtual ~IdentityService() = default;

    virtual std::optional<IdentityUser> CurrentUser() const = 0;
    // Notified whenever the signed-in user may have changed.
    virtual engine::Subscription SubscribeStateChanged(std::function<void()> listener) = 0;
    virtual void GetIdToken(bool forceRefresh, std::function<void(const IdentityTokenResult&)> callback) = 0;
    virtual void SignOut() = 0;
    // Signs in with the credential; a success also notifies the state-change listeners.
    virtual void SignInWithCredential(const IdentityCredential& credential, std::function<void(const IdentitySignInResult&)> callback) = 0;

    static IdentityService& Current();
    static void Install(std::shared_ptr<IdentityService> service);
};

}

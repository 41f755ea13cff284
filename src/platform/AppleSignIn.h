/*
 * Declares sign-in with Apple as the client uses it. A caller checks IsCurrentPlatformSupported,
 * creates a manager, starts a login and then calls Update each frame, through which the success or
 * error callback arrives.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Apple supplies Email and FullName on the first authorization only, so expect them empty on later
// logins.
struct AppleIdCredential {
    std::string IdentityToken;
    std::string AuthorizationCode;
    std::string Email;
    std::string FullName;
};

struct AppleSignInError {
    int AuthorizationErrorCode { 0 };
    std::string Message;
};

// The manager of the sign-in-with-Apple package; only exists where the platform supports it.
class AppleAuthManager {
public:
    virtual ~AppleAuthManager() = default;

    // Pumps the package's pending callbacks; called once per frame.
    virtual void Update() = 0;
    virtual void QuickLogin(const std::string& nonce, std::function<void(const AppleIdCredential&)> onSuccess,
        std::function<void(const AppleSignInError&)> onError)
        = 0;
    virtual void LoginWithAppleId(bool askFullNameAndEmail, const std::string& nonce,
        std::function<void(const AppleIdCredential&)> onSuccess, std::function<void(const AppleSignInError&)> onError)
        = 0;
};

class AppleSignIn {
public:
    virtual ~AppleSignIn() = default;

    virtual bool IsCurrentPlatformSupported() const = 0;
    // The caller owns the manager and has to keep it alive and updated while a login is pending.
    virtual std::unique_ptr<AppleAuthManager> CreateManager() = 0;

    static AppleSignIn& Current();
    static void Install(std::shared_ptr<AppleSignIn> service);
};

}

#pragma once

#include "platform/AppleSignIn.h"

#include <optional>

namespace platform {

// Sign in with Apple on this machine: unsupported unless a test says otherwise
// (the client reports itself as an Android device); answers are scripted.
class LocalAppleSignIn final : public AppleSignIn {
public:
    void SetSupported(bool supported) { _supported = supported; }
    // The credential a log-in answers with; none makes it fail with the given error.
    void SetCredential(std::optional<AppleIdCredential> credential, AppleSignInError error = { 1001, "canceled" })
    {
        _credential = std::move(credential);
        _error = std::move(error);
    }

    // Whether the token was last issued for that nonce, as a real token names its nonce.
    static bool WasIssuedFor(const std::string& token, const std::string& nonce);

    bool IsCurrentPlatformSupported() const override { return _supported; }
    std::unique_ptr<AppleAuthManager> CreateManager() override;

private:
    bool _supported { false };
    std::optional<AppleIdCredential> _credential;
    AppleSignInError _error { 1001, "canceled" };
};

}

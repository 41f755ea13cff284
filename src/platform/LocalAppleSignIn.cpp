/*
 * Simulates Apple's log-in with a scripted credential or error, and remembers which nonce each
 * identity token was issued for. A manager queues every log-in and answers it from Update, so
 * nothing is delivered unless the owner keeps calling Update. A successful answer records the
 * nonce in a table shared by the whole process, which WasIssuedFor later consults to check a
 * token.
 */
#include "platform/LocalAppleSignIn.h"

#include "engine/Application.h"

#include <map>
#include <vector>

namespace platform {

namespace {

std::shared_ptr<AppleSignIn>& Installed()
{
    static std::shared_ptr<AppleSignIn> service;
    return service;
}

// The nonce each identity token was last issued for, forgotten between tests.
std::map<std::string, std::string>& IssuedNonces()
{
    static std::map<std::string, std::string> nonces;
    // A static initialised by a lambda runs its body once, so the reset hook is not added again on
    // each call.
    static const bool hooked = [] {
        engine::Application::AddResetHook([] { nonces.clear(); });
        return true;
    }();
    (void)hooked;
    return nonces;
}

// Answers are held until the next Update, as the package delivers them from its per-frame pump.
class LocalAppleAuthManager final : public AppleAuthManager {
public:
    LocalAppleAuthManager(std::optional<AppleIdCredential> credential, AppleSignInError error)
        : _credential(std::move(credential))
        , _error(std::move(error))
    {
    }

    void Update() override
    {
        // The queue is moved out before it runs: an answer may start another log-in, and adding to
        // the vector being looped over would invalidate the loop. Such a log-in waits for the next
        // Update.
        auto due = std::move(_pending);
        _pending.clear();
        for (auto& answer : due)
            answer();
    }

    void QuickLogin(const std::string& nonce, std::function<void(const AppleIdCredential&)> onSuccess,
        std::function<void(const AppleSignInError&)> onError) override
    {
        LoginWithAppleId(false, nonce, std::move(onSuccess), std::move(onError));
    }

    void LoginWithAppleId(bool /*askFullNameAndEmail*/, const std::string& nonce,
        std::function<void(const AppleIdCredential&)> onSuccess,
        std::function<void(const AppleSignInError&)> onError) override
    {
        _pending.push_back([this, nonce, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
            if (!_credential) {
                onError(_error);
                return;
            }
            // Recorded before onSuccess, because the handler may pass the token on for checking
            // straight away. A token reused by a later log-in keeps only the newest nonce.
            IssuedNonces()[_credential->IdentityToken] = nonce;
            onSuccess(*_credential);
        });
    }

private:
    std::optional<AppleIdCredential> _credential;
    AppleSignInError _error;
    std::vector<std::function<void()>> _pending;
};

}

AppleSignIn& AppleSignIn::Current()
{
    if (!Installed())
        Installed() = std::make_shared<LocalAppleSignIn>();
    return *Installed();
}

void AppleSignIn::Install(std::shared_ptr<AppleSignIn> service) { Installed() = std::move(service); }

// An unknown token gives false. After log-ins with nonces A and then B that return the same token,
// only B matches. The comparison is exact, so the caller must pass the nonce in the same form the
// log-in received.
bool LocalAppleSignIn::WasIssuedFor(const std::string& token, const std::string& nonce)
{
    const auto found = IssuedNonces().find(token);
    return found != IssuedNonces().end() && found->second == nonce;
}

std::unique_ptr<AppleAuthManager> LocalAppleSignIn::CreateManager()
{
    if (!_supported)
        return nullptr;
    // The manager gets its own copies, so a later SetCredential affects only managers created
    // after it.
    return std::make_unique<LocalAppleAuthManager>(_credential, _error);
}

}

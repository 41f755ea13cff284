/*
 * Keeps one signed-in user in memory and answers token and sign-in requests after a delay with
 * scripted statuses. Signing in or out also notifies the state listeners after that delay. A
 * credential is accepted only if the local Apple log-in issued its token for the digest of the raw
 * nonce, which ties this service to LocalAppleSignIn's table.
 */
#include "platform/LocalIdentityService.h"

#include "platform/Answer.h"
#include "platform/Digest.h"
#include "platform/LocalAppleSignIn.h"

namespace platform {

namespace {

std::shared_ptr<IdentityService>& Installed()
{
    static std::shared_ptr<IdentityService> service;
    return service;
}

}

IdentityService& IdentityService::Current()
{
    if (!Installed())
        Installed() = std::make_shared<LocalIdentityService>();
    return *Installed();
}

void IdentityService::Install(std::shared_ptr<IdentityService> service) { Installed() = std::move(service); }

void LocalIdentityService::SignIn(IdentityUser user)
{
    // The user changes at once and only the notification is delayed, so listeners already find the
    // new user in place.
    _user = std::move(user);
    Answer(_answerDelay, _alive, [this] { _stateChanged.Raise(); });
}

void LocalIdentityService::GetIdToken(bool /*forceRefresh*/, std::function<void(const IdentityTokenResult&)> callback)
{
    ++_tokenRequests;
    Answer(_answerDelay, _alive, [this, callback = std::move(callback)] {
        // Status and user are read when the answer is due, not when it was requested, so signing
        // out in between makes the request fault. A missing user overrides any scripted status,
        // and a cancelled result carries neither token nor error.
        IdentityTokenResult result { _tokenStatus, {}, {} };
        if (!_user)
            result.Status = ServiceTaskStatus::Faulted;
        if (result.Status == ServiceTaskStatus::Completed)
            result.Token = _token;
        else if (result.Status == ServiceTaskStatus::Faulted)
            result.Error = "No user or token unavailable";
        callback(result);
    });
}

void LocalIdentityService::SignOut()
{
    ++_signOutCalls;
    _user.reset();
    Answer(_answerDelay, _alive, [this] { _stateChanged.Raise(); });
}

void LocalIdentityService::SignInWithCredential(const IdentityCredential& credential,
    std::function<void(const IdentitySignInResult&)> callback)
{
    IdentitySignInResult result { _signInStatus, std::nullopt, {} };
    // The log-in must have been given the hex digest of the nonce, not the raw nonce, or this
    // lookup finds no match.
    const bool issued = LocalAppleSignIn::WasIssuedFor(credential.IdToken, Sha256Hex(credential.RawNonce));
    // A scripted failure or cancellation is passed on unchanged; only a would-be success is
    // checked against the credential.
    if (result.Status == ServiceTaskStatus::Completed && (credential.ProviderId != AppleProviderId || !issued)) {
        result.Status = ServiceTaskStatus::Faulted;
        result.Error = "The credential's token was not issued for this nonce";
    }
    if (result.Status == ServiceTaskStatus::Completed) {
        // The id is derived from the token, so the same token always gives the same user: "apple."
        // plus the first 20 digest characters, 26 in all.
        IdentityUser user { "apple." + Sha256Hex(credential.IdToken).substr(0, 20), {}, {}, {}, AppleProviderId, true };
        _token = TokenPrefix + user.UserId;
        result.User = user;
    }
    Answer(_answerDelay, _alive, [this, result, callback = std::move(callback)] {
        // A failed sign-in leaves the previous user in place. On success the listeners run before
        // the callback, so the caller gets its result after they have seen the change.
        if (result.User) {
            _user = result.User;
            _stateChanged.Raise();
        }
        callback(result);
    });
}

}

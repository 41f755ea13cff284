#include "platform/LocalIdentityService.h"

#include "platform/Answer.h"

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
    _user = std::move(user);
    Answer(_answerDelay, _alive, [this] { _stateChanged.Raise(); });
}

void LocalIdentityService::GetIdToken(bool /*forceRefresh*/, std::function<void(const IdentityTokenResult&)> callback)
{
    ++_tokenRequests;
    Answer(_answerDelay, _alive, [this, callback = std::move(callback)] {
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

}

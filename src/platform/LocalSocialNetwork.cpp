#include "platform/LocalSocialNetwork.h"

#include "platform/Answer.h"

namespace platform {

namespace {

std::shared_ptr<SocialNetwork>& Installed()
{
    static std::shared_ptr<SocialNetwork> service;
    return service;
}

}

SocialNetwork& SocialNetwork::Current()
{
    if (!Installed())
        Installed() = std::make_shared<LocalSocialNetwork>();
    return *Installed();
}

void SocialNetwork::Install(std::shared_ptr<SocialNetwork> service) { Installed() = std::move(service); }

void LocalSocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/)
{
    ++_initCalls;
    Answer(_answerDelay, _alive, [this, onInitComplete = std::move(onInitComplete)] {
        _initialized = !_initFails;
        if (onInitComplete)
            onInitComplete();
    });
}

std::optional<SocialAccessToken> LocalSocialNetwork::CurrentAccessToken() const
{
    if (!_session)
        return std::nullopt;
    return SocialAccessToken { _session->TokenString, _session->UserId, _session->Permissions };
}

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
    std::function<void(const SocialLoginResult&)> callback)
{
    _lastLoginPermissions = permissions;
    Answer(_answerDelay, _alive, [this, callback = std::move(callback)] {
        SocialLoginResult result;
        if (_nextLogin)
            _session = _nextLogin;
        else {
            result.Cancelled = true;
            result.Error = _nextLoginError;
        }
        callback(result);
    });
}

void LocalSocialNetwork::GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback)
{
    _graphQueries.push_back(query);
    Answer(_answerDelay, _alive, [this, query, callback = std::move(callback)] { callback(AnswerGraph(query)); });
}

SocialGraphResult LocalSocialNetwork::AnswerGraph(const std::string& query) const
{
    SocialGraphResult result;
    if (!_session) {
        result.Error = "No active session";
    } else if (query == "/me?fields=name,email") {
        if (!_profileError.empty())
            result.Error = _profileError;
        else {
            result.Result = { { "id", _session->UserId }, { "name", _session->Name } };
            if (_session->Email)
                result.Result["email"] = *_session->Email;
        }
    } else if (query == "/me/friends?fields=id,name") {
        if (!_friendsError.empty())
            result.Error = _friendsError;
        else if (_friendsReply)
            result.Result = *_friendsReply;
        else {
            auto data = nlohmann::json::array();
            for (const auto& item : _friends)
                data.push_back({ { "id", item.Id }, { "name", item.Name } });
            result.Result = { { "data", data } };
        }
    } else {
        result.Error = "Unsupported graph query";
    }
    if (result.Error.empty())
        result.RawResult = result.Result.dump();
    return result;
}

void LocalSocialNetwork::LogOut()
{
    ++_logOutCalls;
    _session.reset();
}

void LocalSocialNetwork::RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> callback)
{
    Answer(_answerDelay, _alive, [this, callback = std::move(callback)] {
        SocialLoginStatus status;
        status.AccessToken = CurrentAccessToken();
        status.Failed = !status.AccessToken;
        callback(status);
    });
}

}

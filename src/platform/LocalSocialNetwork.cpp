/*
 * Plays a social network from scripted state: a session, a friend list, errors and a delay.
 * Requests with a callback hand a lambda to Answer, and that lambda reads the state when it runs,
 * not when the request was made. AnswerGraph and AnswerPicture then build the replies, the latter
 * by drawing a portrait. Log-in, log-out and SetSession change the one session that tokens and
 * graph replies are read from.
 */
#include "platform/LocalSocialNetwork.h"

#include "platform/Answer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

constexpr const char* PictureSuffix = "/picture?type=large";
constexpr int PortraitSize = 256;

// Channels run from 0 to 1 and are scaled to bytes only when a pixel is written.
struct Rgb {
    float r, g, b;
};

// Gives a at t = 0 and b at t = 1. Nothing is clamped, so callers keep t between 0 and 1.
Rgb Mix(Rgb a, Rgb b, float t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t }; }

// A smooth edge: 1 inside the shape (distance below 0), 0 a pixel outside.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A head and shoulders in a light tone over a two-tone backdrop, both picked by the id.
std::shared_ptr<const std::vector<uint8_t>> Portrait(const std::string& userId)
{
    static constexpr Rgb backdrops[] { { 0.22f, 0.45f, 0.7f }, { 0.6f, 0.3f, 0.45f }, { 0.25f, 0.55f, 0.4f },
        { 0.7f, 0.5f, 0.2f }, { 0.45f, 0.35f, 0.7f }, { 0.2f, 0.5f, 0.55f } };
    // Equal ids give equal seeds within a run, and the seed decides every colour of the portrait.
    const size_t seed = std::hash<std::string> {}(userId);
    const Rgb top = backdrops[seed % std::size(backdrops)];
    const Rgb bottom = Mix(top, { 0, 0, 0 }, 0.45f);
    // Higher bits of the seed vary the lightness from 0.55 to 0.74. A seed of 6400 picks backdrop
    // 4, and 6400 >> 8 is 25, so the figure is mixed 0.60 towards white.
    const Rgb figure = Mix(top, { 1, 1, 1 }, 0.55f + float((seed >> 8) % 20) / 100);
    const float size = PortraitSize;
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(PortraitSize) * PortraitSize * 4);
    for (int y = 0; y < PortraitSize; ++y)
        for (int x = 0; x < PortraitSize; ++x) {
            // Distances are measured from the pixel's centre.
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Signed distance to a circle centred at (128, 102.4) with radius 48.64, negative
            // inside.
            const float head = std::hypot(px - size * 0.5f, py - size * 0.4f) - size * 0.19f;
            // Dividing x by 1.45 widens the circle into an ellipse. Its centre lies at y = 261.12,
            // below the picture, so only the upper part shows, starting near y = 184.
            const float shoulders = std::hypot((px - size * 0.5f) / 1.45f, py - size * 1.02f) - size * 0.3f;
            // The larger coverage joins the two shapes without brightening any overlap.
            const float cover = std::max(Coverage(head), Coverage(shoulders));
            const Rgb colour = Mix(Mix(top, bottom, py / size), figure, cover);
            // Four bytes a pixel, top row first: x = 3, y = 2 starts at byte (2 * 256 + 3) * 4 =
            // 2060.
            uint8_t* out = pixels->data() + (size_t(y) * PortraitSize + size_t(x)) * 4;
            out[0] = uint8_t(std::lround(colour.r * 255));
            out[1] = uint8_t(std::lround(colour.g * 255));
            out[2] = uint8_t(std::lround(colour.b * 255));
            out[3] = 255;
        }
    return pixels;
}

std::shared_ptr<SocialNetwork>& Installed()
{
    static std::shared_ptr<SocialNetwork> service;
    return service;
}

}

SocialNetwork& SocialNetwork::Current()
{
    // The slot is also empty after Install with null, and then a fresh local network is made.
    // Install drops the slot's share of the previous service, so a reference from Current should
    // not be kept across it.
    if (!Installed())
        Installed() = std::make_shared<LocalSocialNetwork>();
    return *Installed();
}

void SocialNetwork::Install(std::shared_ptr<SocialNetwork> service) { Installed() = std::move(service); }

void LocalSocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/)
{
    ++_initCalls;
    Answer(_answerDelay, _alive, [this, onInitComplete = std::move(onInitComplete)] {
        // The callback carries no result, so a failed start shows only in IsInitialized.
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
        // The scripted log-in is not used up: later log-ins end the same way until SetNextLogin is
        // called again. A cancelled one leaves an existing session in place.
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
    // The query is captured by value because the caller's string may be gone when the answer runs.
    Answer(_answerDelay, _alive, [this, query, callback = std::move(callback)] { callback(AnswerGraph(query)); });
}

// Queries are matched as whole strings, so another field order is unsupported. The missing session
// is checked first, ahead of scripted errors.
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
            // Without an email the key is absent, not null.
            if (_session->Email)
                result.Result["email"] = *_session->Email;
        }
    } else if (query == "/me/friends?fields=id,name") {
        // An error wins over a scripted reply, which wins over the friend list.
        if (!_friendsError.empty())
            result.Error = _friendsError;
        else if (_friendsReply)
            result.Result = *_friendsReply;
        else {
            // Made an array explicitly so that having no friends gives "data": [] and not null.
            auto data = nlohmann::json::array();
            for (const auto& item : _friends)
                data.push_back({ { "id", item.Id }, { "name", item.Name } });
            result.Result = { { "data", data } };
        }
    } else {
        result.Error = "Unsupported graph query";
    }
    // RawResult is filled only on success and stays empty beside an error.
    if (result.Error.empty())
        result.RawResult = result.Result.dump();
    return result;
}

void LocalSocialNetwork::GraphGetPicture(const std::string& query, std::function<void(const SocialPictureResult&)> callback)
{
    _graphQueries.push_back(query);
    Answer(_answerDelay, _alive, [this, query, callback = std::move(callback)] { callback(AnswerPicture(query)); });
}

SocialPictureResult LocalSocialNetwork::AnswerPicture(const std::string& query) const
{
    SocialPictureResult result;
    const std::string_view suffix = PictureSuffix;
    // The strict comparison requires an id before the suffix: "1234/picture?type=large" draws user
    // 1234, while the bare suffix is refused.
    const bool isPicture = query.size() > suffix.size() && query.ends_with(suffix);
    if (!_pictureError.empty())
        result.Error = _pictureError;
    else if (!isPicture)
        result.Error = "Unsupported picture query";
    else {
        result.Width = PortraitSize;
        result.Height = PortraitSize;
        result.Rgba = Portrait(query.substr(0, query.size() - suffix.size()));
    }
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
        // Having no session is reported as Failed, with Error left empty.
        status.Failed = !status.AccessToken;
        callback(status);
    });
}

}

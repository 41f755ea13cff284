#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The social network's access token of the device user.
struct SocialAccessToken {
    std::string TokenString;
    std::string UserId;
    std::vector<std::string> Permissions;
};

struct SocialLoginResult {
    bool Cancelled { false };
    std::string Error;
};

// Answer of a graph query: error text, or the reply's dictionary.
struct SocialGraphResult {
    std::string Error;
    nlohmann::json Result = nlohmann::json::object();
    std::string RawResult;
};

// Answer of a picture query: error text, or the picture as RGBA pixels (rows from the top).
struct SocialPictureResult {
    std::string Error;
    int Width { 0 };
    int Height { 0 };
    std::shared_ptr<const std::vector<uint8_t>> Rgba;
};

// Answer of the Android login-status retrieval.
struct SocialLoginStatus {
    std::string Error;
    bool Failed { false };
    std::optional<SocialAccessToken> AccessToken;
};

// The social-network SDK as the client uses it. Every callback is delivered on the main thread.
class SocialNetwork {
public:
    virtual ~SocialNetwork() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
        std::function<void(const SocialLoginResult&)> callback)
        = 0;
    // GET of a graph path such as "/me?fields=name,email".
    virtual void GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback) = 0;
    // GET of a picture path such as "1234/picture?type=large".
    virtual void GraphGetPicture(const std::string& query, std::function<void(const SocialPictureResult&)> callback) = 0;
    virtual void LogOut() = 0;
    virtual void RetrieveLoginStatus(std::function<void(const SocialLoginStatus&)> callback) = 0;

    // The service the client talks to; a local one with no session until another is installed.
    static SocialNetwork& Current();
    static void Install(std::shared_ptr<SocialNetwork> service);
};

}

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// What a rewarded advert gives, as the network reports it.
struct AdReward {
    std::string Type;
    double Amount { 0 };
};

// One loaded advert. It can be shown once; the network then reports that its full-screen
// content closed, or that it could not open.
class Advert {
public:
    virtual ~Advert() = default;
    virtual bool CanShowAd() const = 0;
    // onReward is called for a rewarded advert the player watched to its end.
    virtual void Show(std::function<void(const std::optional<AdReward>&)> onReward) = 0;
    virtual std::string ResponseInfo() const = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

// The loaded advert, or none and the network's error text.
using AdLoadCallback = std::function<void(std::shared_ptr<Advert> advert, const std::string& error)>;

// The advert network's SDK as the client uses it. Every callback reaches the main thread.
class AdvertNetwork {
public:
    virtual ~AdvertNetwork() = default;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void LoadInterstitial(const std::string& unitId, AdLoadCallback callback) = 0;
    virtual void LoadRewarded(const std::string& unitId, AdLoadCallback callback) = 0;

    // The network the client talks to; a local one with its defaults until another is installed.
    static AdvertNetwork& Current();
    static void Install(std::shared_ptr<AdvertNetwork> network);
};

}

#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"
#include "foundation/MonoSingleton.h"
#include "platform/AdvertNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qb {

// Whether the signed-in player is a test account, which sees the network's sample adverts.
// The account answers.
class AdvertAudience {
public:
    virtual ~AdvertAudience() = default;
    virtual bool IsTestUser() const = 0;
};

namespace detail {
struct AdvertAudienceUnknown final : AdvertAudience {
    bool IsTestUser() const override { return false; }
};
}

inline engine::Seam<AdvertAudience> AdvertAudienceSeam { "AdvertAudience", std::make_shared<detail::AdvertAudienceUnknown>() };

// The three advert slots: the interstitial shown on returning to the lobby (at most one
// per 30 minutes), the watch-and-win rewarded advert and the daily-bonus rewarded advert.
// Each slot holds at most one advert, used once.
class AdsManager final : public MonoSingleton<AdsManager> {
public:
    using Clock = std::chrono::system_clock;
    using Reward = platform::AdReward;

    static constexpr double InterstitialAdCooldownMinutes = 30.0;
    // Configuration: the game's units and the network's public sample units.
    static constexpr const char* GameInterstitialAdUnitId = "quillbrook-interstitial";
    static constexpr const char* TestInterstitialAdUnitId = "sample-interstitial";
    static constexpr const char* DailyBonusAdUnitId = "quillbrook-daily-bonus";
    static constexpr const char* TestAdUnitId = "sample-rewarded";

    // The device's local time; tests replace it.
    static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    static inline engine::Event<std::string> OnWatchWinRewardedAdLoaded;
    static inline engine::Event<Reward> OnWatchWinRewardedAdRewarded;
    static inline engine::Event<bool> OnLoadingWatchWinRewardedAdUpdated;
    static inline engine::Event<> OnDailyBonusRewardedAdLoaded;
    static inline engine::Event<Reward> OnDailyBonusRewardedAdRewarded;
    static inline engine::Event<bool> OnLoadingDailyBonusRewardedAdUpdated;

    void Init();
    // The authorize reply: sample rewarded units exactly when it carries "is_using_test_ads".
    void Authorized(bool useTestAds) { _isUsingTestAdUnits = useTestAds; }

    bool ShowInterstitialAd();
    void LoadWatchWinAd(const std::string& unitId);
    void ShowWatchWinRewardedAd();
    bool IsWatchWinRewardedAdReady() const { return _watchWinAd != nullptr; }
    void LoadDailyBonusRewardedAd();
    void ShowDailyBonusRewardedAd();
    bool IsDailyBonusRewardedAdReady() const { return _dailyBonusAd != nullptr; }

    bool Initialized() const { return _initialized; }
    bool IsUsingTestAdUnits() const { return _isUsingTestAdUnits; }
    std::string InterstitialAdUnitId() const;
    const std::optional<std::string>& LoadingWatchWinRewardedAd() const { return _loadingWatchWin; }
    const std::optional<std::string>& LoadingDailyBonusRewardedAd() const { return _loadingDailyBonus; }

protected:
    // Replaces the base step: only the quit notice shuts the type down.
    void OnDestroy() override { Release(_watchWinAd); }

private:
    using AdvertPtr = std::shared_ptr<platform::Advert>;

    void LoadInterstitialAd();
    bool ShownInterstitialTooSoon() const;
    void SetLoadingWatchWin(std::optional<std::string> unitId);
    void SetLoadingDailyBonus(std::optional<std::string> unitId);
    void HoldRewarded(AdvertPtr& slot, AdvertPtr advert);
    void ShowRewarded(const AdvertPtr& slot, engine::Event<Reward>& rewarded);
    static void Release(AdvertPtr& slot);

    bool _initialized { false };
    bool _isUsingTestAdUnits { true };
    AdvertPtr _interstitialAd;
    std::optional<Clock::time_point> _lastInterstitialShownAt;
    AdvertPtr _watchWinAd;
    std::optional<std::string> _loadingWatchWin;
    AdvertPtr _dailyBonusAd;
    std::optional<std::string> _loadingDailyBonus;
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

}

/*
 * Loads, holds and shows adverts from the network, with one slot for each of three uses. Init
 * starts the network, and its reply loads the first interstitial, which is loaded again after each
 * closing or failed opening. Rewarded slots are filled on request and emptied after use;
 * LoadWatchWinAd does nothing until Init has been answered. Replies and advert events pass through
 * Guarded, and results reach the rest of the game through static events.
 */
#include "foundation/AdsManager.h"

#include "engine/Application.h"
#include "engine/Debug.h"

#include <exception>
#include <sstream>

namespace qb {

namespace {

// Tests stand a clock in for the device's; the test reset gives the device's back.
[[maybe_unused]] const bool DeviceClockRestoredOnTestReset = [] {
    engine::Application::AddResetHook([] { AdsManager::Now = [] { return AdsManager::Clock::now(); }; });
    return true;
}();

}

namespace {

platform::AdvertNetwork& Network() { return platform::AdvertNetwork::Current(); }

// Calls back into the manager only while it exists.
template <class Callback>
auto Guarded(std::weak_ptr<bool> alive, Callback callback)
{
    // The manager holds the only shared owner of the flag, so the weak pointer expires with it and
    // a late reply is dropped before it can touch a dead object.
    return [alive = std::move(alive), callback = std::move(callback)](auto&&... arguments) {
        if (!alive.expired())
            callback(std::forward<decltype(arguments)>(arguments)...);
    };
}

// Streams with default formatting, at most six significant digits: 12.345678 gives 12.3457 and 5
// gives 5.
std::string NumberText(double minutes)
{
    std::ostringstream text;
    text << minutes;
    return text.str();
}

}

void AdsManager::Init()
{
    Network().Initialize(Guarded(_alive, [this] {
        _initialized = true;
        LoadInterstitialAd();
    }));
}

std::string AdsManager::InterstitialAdUnitId() const
{
    // Asked at each load, so a change of account takes effect with the next interstitial. The
    // rewarded adverts follow _isUsingTestAdUnits instead.
    return AdvertAudienceSeam->IsTestUser() ? TestInterstitialAdUnitId : GameInterstitialAdUnitId;
}

void AdsManager::LoadInterstitialAd()
{
    // The slot is empty while loading and stays so if the load fails; ShowInterstitialAd then
    // returns false.
    Release(_interstitialAd);
    engine::Debug::Log("Loading the interstitial ad.");
    Network().LoadInterstitial(InterstitialAdUnitId(), Guarded(_alive, [this](AdvertPtr advert, const std::string& error) {
        if (!advert) {
            engine::Debug::LogWarning("interstitial ad failed to load an ad with error : " + error);
            return;
        }
        _interstitialAd = advert;
        std::weak_ptr<bool> alive = _alive;
        advert->OnAdFullScreenContentClosed = Guarded(alive, [this] { LoadInterstitialAd(); });
        advert->OnAdFullScreenContentFailed = Guarded(alive, [this](const std::string& openError) {
            engine::Debug::LogWarning("Interstitial ad failed to open full screen content with error : " + openError);
            LoadInterstitialAd();
        });
    }));
}

bool AdsManager::ShownInterstitialTooSoon() const
{
    if (!_lastInterstitialShownAt)
        return false;
    // Fractions of a minute count: after 29 minutes 30 seconds the value is 29.5 and the advert is
    // skipped, while exactly 30 lets it through.
    const double minutes = std::chrono::duration<double, std::ratio<60>>(Now() - *_lastInterstitialShownAt).count();
    if (minutes >= InterstitialAdCooldownMinutes)
        return false;
    engine::Debug::Log("ShownInterstitialTooSoon, skipping ad. " + NumberText(minutes) + " minutes passed.");
    return true;
}

bool AdsManager::ShowInterstitialAd()
{
    if (ShownInterstitialTooSoon() || !_interstitialAd || !_interstitialAd->CanShowAd())
        return false;
    // The cooldown runs from the request to show, so an advert that then fails to open counts too.
    // A refused call leaves the time unchanged.
    _lastInterstitialShownAt = Now();
    _interstitialAd->Show({});
    return true;
}

void AdsManager::LoadWatchWinAd(const std::string& unitId)
{
    if (!_initialized)
        return;
    Release(_watchWinAd);
    // The flag starts as true, so the sample unit replaces the caller's until Authorized(false) is
    // called.
    const std::string unit = _isUsingTestAdUnits ? TestAdUnitId : unitId;
    engine::Debug::Log("Loading the watch-and-win rewarded ad " + unit);
    // Set before the request, so that even an immediate reply clears it afterwards.
    SetLoadingWatchWin(unit);
    Network().LoadRewarded(unit, Guarded(_alive, [this, unit](AdvertPtr advert, const std::string& error) {
        SetLoadingWatchWin(std::nullopt);
        if (!advert) {
            engine::Debug::LogError("Rewarded ad failed to load an ad with error : " + error);
            return;
        }
        engine::Debug::Log("Rewarded ad loaded with response : " + advert->ResponseInfo());
        // The slot is filled before the event, so a listener can show the advert at once.
        HoldRewarded(_watchWinAd, advert);
        OnWatchWinRewardedAdLoaded.Raise(unit);
    }));
}

// An advert already in the slot stays usable while the new one loads, and also if that load fails;
// HoldRewarded replaces it on success.
void AdsManager::LoadDailyBonusRewardedAd()
{
    const std::string unit = _isUsingTestAdUnits ? TestAdUnitId : DailyBonusAdUnitId;
    engine::Debug::Log("Loading the daily-bonus rewarded ad " + unit);
    SetLoadingDailyBonus(unit);
    Network().LoadRewarded(unit, Guarded(_alive, [this](AdvertPtr advert, const std::string& error) {
        SetLoadingDailyBonus(std::nullopt);
        if (!advert) {
            engine::Debug::Log("Rewarded ad failed to load an ad with error : " + error);
            return;
        }
        engine::Debug::Log("Rewarded ad loaded with response : " + advert->ResponseInfo());
        HoldRewarded(_dailyBonusAd, advert);
        OnDailyBonusRewardedAdLoaded.Raise();
    }));
}

void AdsManager::SetLoadingWatchWin(std::optional<std::string> unitId)
{
    _loadingWatchWin = std::move(unitId);
    OnLoadingWatchWinRewardedAdUpdated.Raise(_loadingWatchWin.has_value());
}

void AdsManager::SetLoadingDailyBonus(std::optional<std::string> unitId)
{
    _loadingDailyBonus = std::move(unitId);
    OnLoadingDailyBonusRewardedAdUpdated.Raise(_loadingDailyBonus.has_value());
}

// A rewarded advert is used once: closing it, or failing to open it, empties its slot.
void AdsManager::HoldRewarded(AdvertPtr& slot, AdvertPtr advert)
{
    Release(slot);
    slot = advert;
    std::weak_ptr<bool> alive = _alive;
    // A weak pointer, because the advert stores these callbacks and a shared one would make it
    // keep itself alive.
    std::weak_ptr<platform::Advert> held = advert;
    auto releaseIfHeld = [this, &slot, held] {
        // Acts only while the slot still holds this advert, so a late event cannot empty it of a
        // newer one.
        if (slot && slot == held.lock())
            Release(slot);
    };
    advert->OnAdFullScreenContentClosed = Guarded(alive, releaseIfHeld);
    advert->OnAdFullScreenContentFailed = Guarded(alive, [releaseIfHeld](const std::string&) { releaseIfHeld(); });
}

void AdsManager::ShowWatchWinRewardedAd() { ShowRewarded(_watchWinAd, OnWatchWinRewardedAdRewarded); }

void AdsManager::ShowDailyBonusRewardedAd() { ShowRewarded(_dailyBonusAd, OnDailyBonusRewardedAdRewarded); }

void AdsManager::ShowRewarded(const AdvertPtr& slot, engine::Event<Reward>& rewarded)
{
    if (!slot || !slot->CanShowAd())
        return;
    // The callback keeps a reference to the event, so callers must pass one that outlives the
    // advert; both pass static events. A missing reward raises nothing. The slot is not emptied
    // here but when the advert closes or fails to open.
    slot->Show(Guarded(_alive, [&rewarded](const std::optional<Reward>& reward) {
        if (!reward)
            return;
        engine::Debug::Log("Give the reward " + NumberText(reward->Amount) + " " + reward->Type);
        rewarded.Raise(*reward);
    }));
}

void AdsManager::Release(AdvertPtr& slot)
{
    if (!slot)
        return;
    // The slot is emptied first, so it is null even if Destroy throws.
    auto advert = std::exchange(slot, nullptr);
    try {
        // Callbacks go before Destroy; otherwise a close event raised by it could start another
        // interstitial load.
        advert->OnAdFullScreenContentClosed = nullptr;
        advert->OnAdFullScreenContentFailed = nullptr;
        advert->Destroy();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Releasing a rewarded ad");
    }
}

}

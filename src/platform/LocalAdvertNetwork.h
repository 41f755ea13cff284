#pragma once

#include "platform/AdvertNetwork.h"

#include <vector>

namespace platform {

// An advert network on this machine. Tests script how long it takes to start and to
// load, whether a request is filled, and how a shown advert ends; the client shows a
// full-window placeholder that closes itself.
class LocalAdvertNetwork final : public AdvertNetwork {
public:
    enum class ShowOutcome { RewardAndClose, Close, FailToOpen };

    static constexpr const char* NoFillError = "No fill.";
    static constexpr const char* FailedToOpenError = "The advert could not be opened.";

    void SetInitDelay(double seconds) { _initDelay = seconds; }
    void SetLoadDelay(double seconds) { _loadDelay = seconds; }
    void SetFill(bool fill) { _fill = fill; }
    void SetShowOutcome(ShowOutcome outcome) { _outcome = outcome; }
    void SetShowSeconds(double seconds) { _showSeconds = seconds; }
    void SetReward(AdReward reward) { _reward = std::move(reward); }
    // Shows a full-window placeholder for as long as an advert plays.
    void SetShowsPlaceholder(bool shows) { _showsPlaceholder = shows; }

    const std::vector<std::string>& LoadRequests() const { return _loadRequests; }
    const std::vector<std::string>& ShownUnits() const { return _shownUnits; }
    int DestroyedAdverts() const { return _destroyed; }

    void Initialize(std::function<void()> onComplete) override;
    void LoadInterstitial(const std::string& unitId, AdLoadCallback callback) override;
    void LoadRewarded(const std::string& unitId, AdLoadCallback callback) override;

private:
    class LocalAdvert;
    void Load(const std::string& unitId, bool rewarded, AdLoadCallback callback);

    double _initDelay { 0 };
    double _loadDelay { 1 };
    bool _fill { true };
    ShowOutcome _outcome { ShowOutcome::RewardAndClose };
    double _showSeconds { 3 };
    AdReward _reward { "chips", 1 };
    bool _showsPlaceholder { false };
    std::vector<std::string> _loadRequests;
    std::vector<std::string> _shownUnits;
    int _destroyed { 0 };
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

}

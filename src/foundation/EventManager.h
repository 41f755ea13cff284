#pragma once

#include "engine/Seam.h"
#include "foundation/MonoSingleton.h"
#include "platform/Analytics.h"

#include <atomic>
#include <memory>
#include <string>

namespace qb {

// Whether the player finished the tutorial before; the table's tutorial answers.
class TutorialHistory {
public:
    virtual ~TutorialHistory() = default;
    virtual bool IsTutorialCompletedBefore() const = 0;
};

namespace detail {
struct TutorialHistoryUnknown final : TutorialHistory {
    bool IsTutorialCompletedBefore() const override { return false; }
};
}

inline engine::Seam<TutorialHistory> TutorialHistorySeam { "TutorialHistory", std::make_shared<detail::TutorialHistoryUnknown>() };

// The product-analytics events. A failing service is logged; the run's flags still change.
class EventManager final : public MonoSingleton<EventManager> {
public:
    // At most once until the next logout.
    void TrackLogin(const std::string& method);
    // Only after a login.
    void TrackLogout(const std::string& method);
    // At most once per run.
    void TrackSignup(const std::string& source);
    void TrackLevelUp(int levelId);
    // Both only while the tutorial was never completed.
    void TrackTutorialBegin();
    void TrackTutorialComplete();
    void TrackFirstGamePlayed();
    void TrackFifthGamePlayed();

private:
    void Log(const std::string& name, const platform::AnalyticsParameters& parameters = {});

    bool _loggedIn { false };
    bool _signedUp { false };
};

// Starts crash reporting and names the signed-in player in its reports.
class ErrorManager final : public MonoSingleton<ErrorManager> {
public:
    void SetUser(int profileId, const std::string& userTag);
    bool IsReady() const { return _ready.load(); }

protected:
    void Start() override;
    // Replaces the base step: only the quit notice shuts the type down.
    void OnDestroy() override { *_alive = false; }

private:
    std::atomic<bool> _ready { false };
    // Read by the readiness answer, which may come from a worker thread after the manager is gone.
    std::shared_ptr<std::atomic<bool>> _alive { std::make_shared<std::atomic<bool>>(true) };
};

}

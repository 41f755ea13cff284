/*
 * Sends the analytics events and sets up crash reporting. The Track methods test their flag or the
 * tutorial history where they have a condition, then go through Log, which keeps a std::exception
 * from reaching game code. ErrorManager asks for its dependencies in Start, and the answer, which
 * may come later, opens the gate that SetUser tests.
 */
#include "foundation/EventManager.h"

#include "engine/Debug.h"
#include "foundation/Constants.h"

#include <exception>

namespace qb {

namespace {

using platform::Analytics;

}

void EventManager::Log(const std::string& name, const platform::AnalyticsParameters& parameters)
{
    try {
        Analytics::Current().LogEvent(name, parameters);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Analytics event " + name + " failed: " + error.what());
    }
}

void EventManager::TrackLogin(const std::string& method)
{
    if (_loggedIn)
        return;
    // Changed before sending, so a failed event is not tried again until TrackLogout clears the
    // flag.
    _loggedIn = true;
    Log(Analytics::EventLogin, { { Analytics::ParameterMethod, method } });
}

void EventManager::TrackLogout(const std::string& method)
{
    if (!_loggedIn)
        return;
    _loggedIn = false;
    Log(CustomFirebaseEvent::Logout, { { Analytics::ParameterMethod, method } });
}

void EventManager::TrackSignup(const std::string& source)
{
    if (_signedUp)
        return;
    _signedUp = true;
    Log(Analytics::EventSignUp, { { Analytics::ParameterSource, source } });
}

void EventManager::TrackLevelUp(int levelId) { Log(Analytics::EventLevelUp, { { Analytics::ParameterLevel, int64_t { levelId } } }); }

void EventManager::TrackTutorialBegin()
{
    if (!TutorialHistorySeam->IsTutorialCompletedBefore())
        Log(Analytics::EventTutorialBegin);
}

void EventManager::TrackTutorialComplete()
{
    // Has to be called before the history records this completion, or the test holds the event
    // back.
    if (!TutorialHistorySeam->IsTutorialCompletedBefore())
        Log(Analytics::EventTutorialComplete);
}

void EventManager::TrackFirstGamePlayed() { Log(CustomFirebaseEvent::FirstGamePlayed); }

void EventManager::TrackFifthGamePlayed() { Log(CustomFirebaseEvent::FifthGamePlayed); }

void ErrorManager::Start()
{
    _ready = false;
    // The callback shares ownership of the alive flag, so it can read it after the manager is
    // gone. The ready pointer leads into the manager itself and may be used only once alive has
    // been found true.
    auto alive = _alive;
    auto* ready = &_ready;
    platform::CrashReports::Current().CheckAndFixDependencies([alive, ready](platform::DependencyStatus status) {
        if (!*alive)
            return;
        // With any other status _ready stays false and SetUser does nothing.
        if (status != platform::DependencyStatus::Available) {
            engine::Debug::LogError(std::string("Could not resolve all crash reporting dependencies: ")
                + platform::DependencyStatusName(status));
            return;
        }
        // Reporting is configured before ready is set, so SetUser cannot get in ahead of it.
        auto& reports = platform::CrashReports::Current();
        reports.ReportUncaughtExceptionsAsFatal();
        reports.SetDebugLogLevel();
        *ready = true;
    });
}

void ErrorManager::SetUser(int profileId, const std::string& userTag)
{
    // A player named too early is dropped, not queued; the caller has to call again once IsReady
    // is true.
    if (!_ready)
        return;
    try {
        auto& reports = platform::CrashReports::Current();
        reports.SetUserId(std::to_string(profileId));
        reports.SetCustomKey("tag", userTag);
    } catch (...) {
        // Crash reports are best effort: a failure here is dropped without a word.
    }
}

}

/*
 * Tracks launches and prompts to decide when the player may be asked for a store review. Awake
 * loads the stored state and counts the launch; CanShowRateMyApp tests that state and raises
 * OnConditionsAreMet once the limits are passed. AskForReview goes through only after that, once
 * per instance, and stamps the time from which the next wait is measured.
 */
#include "foundation/RatingManager.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "platform/StoreReview.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

namespace qb {

namespace {

constexpr int64_t TicksPerSecond = 10'000'000;

}

void RatingManager::Awake()
{
    Load();
    // Counted after Load, which would otherwise overwrite the new count with the stored one.
    ++_state.m_appLaunchCount;
    Save();
}

void RatingManager::Load()
{
    auto text = engine::PlayerPrefs::GetString(PreferenceKey);
    if (text.empty())
        return;
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so is handled like valid JSON of another kind.
    auto stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_object()) {
        engine::Debug::LogError("Stored rating state is unreadable; starting again");
        return;
    }
    try {
        _state.m_versionLastRated = stored.value("m_versionLastRated", "");
        _state.m_appLaunchCount = stored.value("m_appLaunchCount", 0);
        _state.m_promptLastShown = stored.value("m_promptLastShown", "");
        _state.m_promptCount = stored.value("m_promptCount", 0);
        _state.m_isActive = stored.value("m_isActive", true);
    } catch (const nlohmann::json::exception& error) {
        engine::Debug::LogError(std::string("Stored rating state has a wrong value; starting again: ") + error.what());
        // A wrong type throws after earlier fields may have been assigned, so the whole state
        // returns to its defaults instead of staying half loaded.
        _state = {};
    }
}

void RatingManager::Save() const
{
    nlohmann::ordered_json state { { "m_versionLastRated", _state.m_versionLastRated },
        { "m_appLaunchCount", _state.m_appLaunchCount }, { "m_promptLastShown", _state.m_promptLastShown },
        { "m_promptCount", _state.m_promptCount }, { "m_isActive", _state.m_isActive } };
    engine::PlayerPrefs::SetString(PreferenceKey, state.dump());
}

bool RatingManager::CanShowRateMyApp()
{
    if (!_state.m_isActive)
        return false;
    if (InitialConstraint.minimumLaunches == -1 && RepeatConstraint.minimumLaunches == -1)
        return false;
    if (!_state.m_versionLastRated.empty() && !(engine::Application::Version() > _state.m_versionLastRated))
        return false;
    const auto now = UtcNow();
    const auto lastShown = ParseRoundTrip(_state.m_promptLastShown);
    // Without a readable time the wait starts at this check, so the earliest prompt is measured
    // from here.
    if (!lastShown) {
        _state.m_promptLastShown = FormatRoundTrip(now);
        Save();
        return false;
    }
    const Constraint& constraint = _state.m_promptCount == 0 ? InitialConstraint : RepeatConstraint;
    // The count must exceed the minimum: with 3, the third launch fails and the fourth passes.
    if (_state.m_appLaunchCount <= constraint.minimumLaunches)
        return false;
    // Hours are truncated, so 24 h 59 min counts as 24 and still fails a minimum of 24.
    if (std::chrono::duration_cast<std::chrono::hours>(now - *lastShown).count() <= constraint.minimumHours)
        return false;
    if (_conditionsReported)
        return false;
    // Both flags are set before the event, so a handler can call AskForReview at once and a nested
    // check does not raise it again.
    _conditionsReported = true;
    _areConditionsMet = true;
    OnConditionsAreMet.Raise();
    return false;
}

bool RatingManager::AskForReview()
{
    if (!_areConditionsMet) {
        engine::Debug::LogWarning("Conditions not met!");
        return false;
    }
    if (_asked) {
        engine::Debug::LogWarning("Already asked for review!");
        return false;
    }
    _asked = true;
    _state.m_promptLastShown = FormatRoundTrip(UtcNow());
    ++_state.m_promptCount;
    Save();
    platform::StoreReview::Current().RequestReview();
    return true;
}

std::string RatingManager::FormatRoundTrip(Clock::time_point time)
{
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>>(time.time_since_epoch()).count();
    int64_t seconds = ticks / TicksPerSecond;
    int64_t fraction = ticks % TicksPerSecond;
    // Division truncates towards zero, so times before 1970 need a borrow: -1 tick gives second 0
    // and fraction -1, corrected to second -1 and fraction 9999999.
    if (fraction < 0) {
        fraction += TicksPerSecond;
        --seconds;
    }
    std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc {};
    gmtime_r(&whole, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
        utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(fraction));
    return text;
}

std::optional<RatingManager::Clock::time_point> RatingManager::ParseRoundTrip(const std::string& text)
{
    std::tm utc {};
    long long fraction = 0;
    int consumed = 0;
    // %n is not counted among the 7 fields; it stays 0 if the final Z is missing and falls short
    // of the size if text follows, so both are rejected.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%7lldZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
            &utc.tm_min, &utc.tm_sec, &fraction, &consumed)
            != 7
        || consumed != static_cast<int>(text.size()))
        return std::nullopt;
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    const std::time_t seconds = timegm(&utc);
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(seconds) + Ticks(fraction)));
}

}

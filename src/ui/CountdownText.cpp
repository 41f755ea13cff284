/*
 * Setters only record a target and a flag; Update turns them into one running routine, which
 * writes the text and sleeps in a loop. The routine reads the target afresh on each pass, so a
 * changed or cleared target takes effect when it next wakes. Disabling stops the routine but keeps
 * the target, and enabling sets the flag again so that the countdown resumes.
 */
#include "ui/CountdownText.h"

#include "engine/Application.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace qb {

namespace {

// Tests stand a clock in for the device's; the test reset gives the device's back.
[[maybe_unused]] const bool DeviceClockRestoredOnTestReset = [] {
    engine::Application::AddResetHook([] { CountdownText::Now = [] { return CountdownText::Clock::now(); }; });
    return true;
}();

}

void CountdownText::Awake() { _text = GetComponent<engine::Text>(); }

void CountdownText::SetReadyAt(TimePoint value)
{
    // NoTarget is refused here; only SetAsStaticText clears the target.
    if (value == _readyAt || value == NoTarget)
        return;
    _readyAt = value;
    _timeLeftUpdated = true;
}

void CountdownText::SetAsStaticText(std::string value)
{
    if (_text)
        _text->SetText(std::move(value));
    _timeLeftUpdated = false;
    // Clearing the target ends a sleeping routine at its next wake and lets the same moment be set
    // again later.
    _readyAt = NoTarget;
}

void CountdownText::StopCountdown()
{
    engine::Routines::Stop(_countdownRoutine);
    // An empty handle lets Update start a new routine.
    _countdownRoutine = {};
}

void CountdownText::Update()
{
    // A routine that has ended counts as none, so a new target restarts the countdown.
    if (_readyAt == NoTarget || !_timeLeftUpdated || engine::Routines::IsRunning(_countdownRoutine))
        return;
    _countdownRoutine = engine::Routines::Start(
        [this](engine::CancellationToken token) { return Countdown(std::move(token)); }, "CountdownText");
}

engine::Task<> CountdownText::Countdown(engine::CancellationToken token)
{
    using namespace std::chrono;
    while (true) {
        // A static text cleared the target: end without writing.
        if (_readyAt == NoTarget)
            co_return;
        // Time left is worked out from the clock on each pass, not counted down, so late wake-ups
        // add no drift.
        auto left = duration_cast<milliseconds>(_readyAt - Now());
        if (left < milliseconds(1000))
            co_return;
        if (_text)
            _text->SetText(_prefix + FormatTimeLeft(left) + _suffix);
        co_await engine::Delay(left < minutes(1) ? 1.0 : 30.0, token);
    }
}

std::string CountdownText::FormatTimeLeft(std::chrono::milliseconds left)
{
    using namespace std::chrono;
    // Fractions are cut off, not rounded: 42,700 ms gives "42s", and 900 ms gives an empty string.
    if (left < minutes(1)) {
        auto wholeSeconds = duration_cast<seconds>(left).count();
        return wholeSeconds > 0 ? std::to_string(wholeSeconds) + "s" : std::string();
    }
    // For 9,000,000 ms this is 150 minutes: 150 / 60 gives "2h " and 150 % 60 gives "30m". A part
    // that is zero is left out.
    auto totalMinutes = duration_cast<minutes>(left).count();
    std::string text;
    if (left >= hours(1) && totalMinutes / 60 > 0)
        text += std::to_string(totalMinutes / 60) + "h ";
    if (totalMinutes % 60 > 0)
        text += std::to_string(totalMinutes % 60) + "m";
    return text;
}

}

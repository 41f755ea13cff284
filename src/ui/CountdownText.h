#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Task.h"

#include <chrono>
#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace qb {

// A text that counts down to a moment: "42s" under a minute (rewritten every second),
// else "2h 30m" (every 30 s). Under one second left it stops and keeps its last text.
class CountdownText final : public engine::Component {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    static constexpr TimePoint NoTarget = TimePoint::min();

    // The device's current local time; tests replace it.
    static inline std::function<TimePoint()> Now = [] { return Clock::now(); };

    // Scene settings.
    std::string _prefix;
    std::string _suffix;

    // The countdown starts on the next frame.
    void SetReadyAt(TimePoint value);
    TimePoint ReadyAt() const { return _readyAt; }
    void SetAsStaticText(std::string value);
    void StopCountdown();

    static std::string FormatTimeLeft(std::chrono::milliseconds left);

protected:
    void Awake() override;
    void OnEnable() override { _timeLeftUpdated = true; }
    void OnDisable() override { StopCountdown(); }
    void OnDestroy() override { StopCountdown(); }
    void Update() override;

private:
    engine::Task<> Countdown(engine::CancellationToken token);

    engine::Text* _text { nullptr };
    TimePoint _readyAt { NoTarget };
    bool _timeLeftUpdated { false };
    engine::RoutineHandle _countdownRoutine;
};

}

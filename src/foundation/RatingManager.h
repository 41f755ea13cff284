#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace qb {

// The stored state of the rating prompt, one compact JSON object under "custom_rma_state".
struct ControllerStateInfo {
    std::string m_versionLastRated;
    int m_appLaunchCount { 0 };
    std::string m_promptLastShown;
    int m_promptCount { 0 };
    bool m_isActive { true };
};

// Counts launches and decides when the store rating may be asked for.
class RatingManager final : public MonoSingleton<RatingManager> {
public:
    using Clock = std::chrono::system_clock;
    static constexpr const char* PreferenceKey = "custom_rma_state";

    struct Constraint {
        int minimumHours;
        int minimumLaunches; // -1 in both constraints disables the check
    };
    // Configuration: the first prompt, and every later one counted from the last prompt.
    static inline Constraint InitialConstraint { 24, 3 };
    static inline Constraint RepeatConstraint { 168, 10 };
    static inline std::function<Clock::time_point()> UtcNow = [] { return Clock::now(); };

    static inline engine::Event<> OnConditionsAreMet;

    // Runs the check; its effect is AreConditionsMet and the event, so it always answers false.
    bool CanShowRateMyApp();
    bool AskForReview();

    bool AreConditionsMet() const { return _areConditionsMet; }
    bool RateUsViewShown { false };
    const ControllerStateInfo& State() const { return _state; }

    // Round-trip UTC text, "2024-05-01T12:00:00.0000000Z".
    static std::string FormatRoundTrip(Clock::time_point time);
    static std::optional<Clock::time_point> ParseRoundTrip(const std::string& text);

protected:
    void Awake() override;

private:
    void Load();
    void Save() const;

    ControllerStateInfo _state;
    bool _areConditionsMet { false };
    bool _conditionsReported { false };
    bool _asked { false };
};

}

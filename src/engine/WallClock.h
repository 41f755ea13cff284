#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The device's calendar clock, which reminders and daily schedules read in local time.
// Production reads the system clock and time zone; tests set an instant and a zone,
// and the clock then moves on with the frame loop's real time.
class WallClock final {
public:
    using Clock = std::chrono::system_clock;

    struct LocalTime {
        int year { 1970 };
        int month { 1 };  // 1 to 12
        int day { 1 };    // 1 to 31
        int hour { 0 };   // 0 to 23
        int minute { 0 };
        int second { 0 };
        int weekday { 4 }; // 0 = Sunday
    };

    static Clock::time_point Now();
    static LocalTime Local();
    static int Hour() { return Local().hour; }
    static int Minute() { return Local().minute; }

    // From now on the clock reads `instant` plus the real time that passes in frames,
    // in a zone `utcOffset` ahead of universal time.
    static void Set(Clock::time_point instant, std::chrono::minutes utcOffset = std::chrono::minutes(0));
    // The same, at a local date and time given in that zone.
    static void SetLocal(LocalTime local, std::chrono::minutes utcOffset = std::chrono::minutes(0));
    static void UseSystemClock();

private:
    struct Fixed {
        Clock::time_point instant;
        double realTimeAtSet;
        std::chrono::minutes utcOffset;
    };
    static inline std::optional<Fixed> _fixed;
};

}

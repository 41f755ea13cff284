/*
 * Answers the time from the system clock or, once Set has stored an instant, from that instant
 * plus the real time elapsed since.
 */
#include "engine/WallClock.h"

#include "engine/Application.h"
#include "engine/Time.h"

#include <ctime>

namespace engine {

namespace {

const bool registered = [] {
    Application::AddResetHook([] { WallClock::UseSystemClock(); });
    return true;
}();

WallClock::LocalTime FromTm(const std::tm& parts)
{
    return { parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, parts.tm_wday };
}

}

WallClock::Clock::time_point WallClock::Now()
{
    if (!_fixed)
        return Clock::now();
    auto passed = std::chrono::duration<double>(Time::RealTime() - _fixed->realTimeAtSet);
    return _fixed->instant + std::chrono::duration_cast<Clock::duration>(passed);
}

WallClock::LocalTime WallClock::Local()
{
    std::tm parts {};
    if (_fixed) {
        // gmtime_r applies no zone, so the offset goes in first: 23:30 universal time at +60
        // minutes reads 00:30 on the next day.
        std::time_t shifted = Clock::to_time_t(Now() + _fixed->utcOffset);
        gmtime_r(&shifted, &parts);
    } else {
        std::time_t now = Clock::to_time_t(Now());
        localtime_r(&now, &parts);
    }
    return FromTm(parts);
}

void WallClock::Set(Clock::time_point instant, std::chrono::minutes utcOffset)
{
    (void)registered;
    _fixed = Fixed { instant, Time::RealTime(), utcOffset };
}

void WallClock::SetLocal(LocalTime local, std::chrono::minutes utcOffset)
{
    using namespace std::chrono;
    auto date = sys_days(year(local.year) / month(unsigned(local.month)) / day(unsigned(local.day)));
    // Subtracting the offset gives universal time: 09:00 at +120 minutes is stored as 07:00, and
    // Local adds the two hours back. The weekday passed in is ignored.
    auto instant = date + hours(local.hour) + minutes(local.minute) + seconds(local.second) - utcOffset;
    Set(time_point_cast<Clock::duration>(instant), utcOffset);
}

void WallClock::UseSystemClock() { _fixed.reset(); }

}

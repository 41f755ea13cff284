#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// A span in ticks of 100 ns; seconds, minutes and hours convert to it implicitly.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// A date-time on the local wall clock, or without a time zone where a text carried none.
using DateTime = std::chrono::local_time<TimeSpan>;

class DateExtensions final {
public:
    // "yyyy-MM-dd HH:mm:ss.f" exactly (one digit of tenths); throws std::invalid_argument otherwise.
    static DateTime ToMysqlDateTime(std::string_view text);
    static DateTime UnixTimestampToDateTime(int64_t seconds);
    static DateTime ToLocalDateTime(std::chrono::system_clock::time_point instant);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string ToDateTimeText(DateTime dateTime);

    static std::string ToReadableAgoString(TimeSpan span, double thresholdSeconds);
    static std::string ToShortReadableAgoString(TimeSpan span, double thresholdSeconds);
    static std::string ToReadableString(TimeSpan span, bool showSeconds);
    static std::string ToCountdownString(TimeSpan span);
};

}

/*
 * Converts date-time text and Unix time to wall-clock date-times, and writes date-times and spans
 * as text. The span writers split a tick count through SpanParts, and the two "ago" writers also
 * share LargestPart to pick a single unit. UnixTimestampToDateTime goes through ToLocalDateTime,
 * which takes the offset from the system's time zone. Nothing is kept between calls.
 */
#include "foundation/DateExtensions.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace qb {

namespace {

using namespace std::chrono;

constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
constexpr int64_t TicksPerDay = 24 * TicksPerHour;

// The parts of a span, each truncated toward zero and carrying the span's sign.
struct SpanParts {
    explicit SpanParts(TimeSpan span)
        : ticks(span.count())
    {
    }

    int64_t ticks;
    int64_t Days() const { return ticks / TicksPerDay; }
    // Hours, minutes and seconds are what remains within the next larger unit: a span of 90
    // minutes has Hours 1 and Minutes 30.
    int64_t Hours() const { return ticks / TicksPerHour % 24; }
    int64_t Minutes() const { return ticks / TicksPerMinute % 60; }
    int64_t Seconds() const { return ticks / TicksPerSecond % 60; }
    // The totals measure the whole span in one unit, fraction included: 90 minutes are 1.5 total
    // hours.
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
};

struct AgoPart {
    int64_t number;
    const char* unit;
};

// The largest unit the span fills at least once. (A whole minute reads as "1 m", a
// whole day as "1 d": testing "more than one" here would show a zero of the unit below.)
AgoPart LargestPart(const SpanParts& parts)
{
    if (parts.TotalDays() >= 1)
        return { parts.Days(), "d" };
    if (parts.TotalHours() >= 1)
        return { parts.Hours(), "h" };
    if (parts.TotalMinutes() >= 1)
        return { parts.Minutes(), "m" };
    return { parts.Seconds(), "s" };
}

const char* PluralMark(int64_t number) { return number == 1 ? "" : "s"; }

// Pads only below 10, so longer numbers keep all their digits. Expects a number that is not
// negative, which the countdown ensures.
std::string TwoDigits(int64_t number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Gives -1 when a character is not a digit, a value no valid field can have. It does not check
// bounds: the caller must know that the text reaches at + count.
int ReadDigits(std::string_view text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // The cast matters because isdigit is undefined for negative char values other than EOF.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}

DateTime DateExtensions::ToMysqlDateTime(std::string_view text)
{
    const auto fail = [text] {
        return std::invalid_argument("'" + std::string(text) + "' is not a date-time of the form yyyy-MM-dd HH:mm:ss.f");
    };
    // Each 'd' stands for a digit and every other character must match exactly. The length is
    // compared first, which keeps the loop and the fixed offsets below inside the text.
    constexpr std::string_view Shape = "dddd-dd-dd dd:dd:dd.d";
    if (text.size() != Shape.size())
        throw fail();
    for (size_t i = 0; i < Shape.size(); ++i)
        if (Shape[i] != 'd' && text[i] != Shape[i])
            throw fail();
    const int year = ReadDigits(text, 0, 4), month = ReadDigits(text, 5, 2), day = ReadDigits(text, 8, 2);
    const int hour = ReadDigits(text, 11, 2), minute = ReadDigits(text, 14, 2), second = ReadDigits(text, 17, 2);
    const int tenths = ReadDigits(text, 20, 1);
    const year_month_day date { std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day)) };
    // date.ok() refuses days the calendar lacks, such as February 30. Year 0 needs its own test
    // because chrono accepts it.
    if (year < 1 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || tenths < 0)
        throw fail();
    // The fields are taken as they stand, with no time zone applied. The single last digit counts
    // tenths, so ".7" adds 700 ms.
    return local_days(date) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(100 * tenths);
}

DateTime DateExtensions::UnixTimestampToDateTime(int64_t unixSeconds)
{
    return ToLocalDateTime(system_clock::time_point(seconds(unixSeconds)));
}

DateTime DateExtensions::ToLocalDateTime(system_clock::time_point instant)
{
    // Whole seconds serve only to look up the offset; the fraction survives in the tick value
    // below.
    const std::time_t whole = system_clock::to_time_t(time_point_cast<seconds>(instant));
    std::tm local {};
    localtime_r(&whole, &local);
    const auto utc = time_point_cast<TimeSpan>(instant);
    // Adds the offset in force at that instant, so daylight saving follows the date converted and
    // not today's. With an offset of 7200 seconds, 12:00 UTC becomes 14:00.
    return DateTime(utc.time_since_epoch() + seconds(local.tm_gmtoff));
}

std::string DateExtensions::ToDateTimeText(DateTime dateTime)
{
    // Rounding down keeps the time of day non-negative before 1970: one second before the epoch
    // gives 1969-12-31 23:59:59, where truncation would give the wrong day.
    const auto day = floor<days>(dateTime);
    const year_month_day date(day);
    const hh_mm_ss time(floor<seconds>(dateTime - day));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return buffer;
}

std::string DateExtensions::ToReadableAgoString(TimeSpan span, double thresholdSeconds)
{
    const SpanParts parts(span);
    // A span equal to the threshold is already written out: with 60, 59 seconds read "just now"
    // and 60 read "1 m ago".
    if (thresholdSeconds > parts.TotalSeconds())
        return "just now";
    const AgoPart part = LargestPart(parts);
    return std::to_string(part.number) + " " + part.unit + PluralMark(part.number) + " ago";
}

// Uses the same threshold and unit choice as ToReadableAgoString but adds no plural mark: 120
// seconds give "2 m ago".
std::string DateExtensions::ToShortReadableAgoString(TimeSpan span, double thresholdSeconds)
{
    const SpanParts parts(span);
    if (thresholdSeconds > parts.TotalSeconds())
        return "Just now";
    const AgoPart part = LargestPart(parts);
    return std::to_string(part.number) + " " + part.unit + " ago";
}

std::string DateExtensions::ToReadableString(TimeSpan span, bool showSeconds)
{
    const SpanParts parts(span);
    // The magnitude decides which parts appear, while the signed parts supply the numbers. Without
    // it a negative span would fail every "> 0" test.
    const SpanParts magnitude(span < TimeSpan::zero() ? -span : span);
    std::string text;
    const auto write = [&text](int64_t number, const char* unit, const char* tail) {
        text += std::to_string(number) + " " + unit + PluralMark(number) + tail;
    };
    // Zero parts are left out: one day and five seconds read "1 day 5 seconds".
    if (magnitude.Days() > 0)
        write(parts.Days(), "day", " ");
    if (magnitude.Hours() > 0)
        write(parts.Hours(), "hour", " ");
    if (magnitude.Minutes() > 0)
        write(parts.Minutes(), "minute", " ");
    if (magnitude.Seconds() > 0 && showSeconds)
        write(parts.Seconds(), "second", "");
    // Also reached when the only filled part is hidden: 45 seconds without showSeconds read "0
    // seconds".
    return text.empty() ? "0 seconds" : text;
}

std::string DateExtensions::ToCountdownString(TimeSpan span)
{
    // A countdown that has run out shows zeros rather than negative parts.
    const SpanParts parts(span < TimeSpan::zero() ? TimeSpan::zero() : span);
    // Days are folded into the hours, which may pass two digits: 4 days and 4 hours give
    // "100:00:00".
    const int64_t totalHours = parts.Hours() + (parts.Days() > 0 ? 24 * parts.Days() : 0);
    return TwoDigits(totalHours) + ":" + TwoDigits(parts.Minutes()) + ":" + TwoDigits(parts.Seconds());
}

}

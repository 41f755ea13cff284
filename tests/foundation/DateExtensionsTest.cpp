#include "foundation/DateExtensions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qb {
namespace {

using namespace std::chrono;

struct SpanCase {
    TimeSpan span;
    const char* text;
};
void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.text; }

class ReadableAgoTest : public testing::TestWithParam<SpanCase> {};
TEST_P(ReadableAgoTest, Text) { EXPECT_EQ(DateExtensions::ToReadableAgoString(GetParam().span, 60), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Spans, ReadableAgoTest,
    testing::Values(SpanCase { seconds(59), "just now" }, SpanCase { seconds(-5), "just now" },
        SpanCase { seconds(60), "1 m ago" }, // a whole minute, not "0 ss ago"
        SpanCase { seconds(61), "1 m ago" }, SpanCase { minutes(5), "5 ms ago" },
        SpanCase { hours(1) + minutes(30), "1 h ago" }, SpanCase { hours(24), "1 d ago" }, // not "0 hs ago"
        SpanCase { hours(25), "1 d ago" }, SpanCase { hours(48), "2 ds ago" }, SpanCase { hours(23), "23 hs ago" }));

class ShortReadableAgoTest : public testing::TestWithParam<SpanCase> {};
TEST_P(ShortReadableAgoTest, Text)
{
    EXPECT_EQ(DateExtensions::ToShortReadableAgoString(GetParam().span, 60), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Spans, ShortReadableAgoTest,
    testing::Values(SpanCase { seconds(59), "Just now" }, SpanCase { minutes(90), "1 h ago" },
        SpanCase { minutes(5), "5 m ago" }, SpanCase { hours(72), "3 d ago" }, SpanCase { seconds(60), "1 m ago" }));

TEST(ReadableAgoTest, ThresholdZeroShowsSeconds)
{
    EXPECT_EQ(DateExtensions::ToReadableAgoString(seconds(1), 0), "1 s ago");
    EXPECT_EQ(DateExtensions::ToReadableAgoString(seconds(30), 0), "30 ss ago");
}

struct ReadableCase {
    TimeSpan span;
    bool showSeconds;
    const char* text;
};
void PrintTo(const ReadableCase& c, std::ostream* out) { *out << c.text; }

class ReadableStringTest : public testing::TestWithParam<ReadableCase> {};
TEST_P(ReadableStringTest, Text)
{
    EXPECT_EQ(DateExtensions::ToReadableString(GetParam().span, GetParam().showSeconds), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Spans, ReadableStringTest,
    testing::Values(ReadableCase { days(1) + hours(2) + minutes(3), false, "1 day 2 hours 3 minutes " },
        ReadableCase { seconds(30), false, "0 seconds" }, ReadableCase { seconds(30), true, "30 seconds" },
        ReadableCase { hours(1), false, "1 hour " }, ReadableCase { TimeSpan::zero(), true, "0 seconds" },
        ReadableCase { days(2) + seconds(1), true, "2 days 1 second" },
        ReadableCase { minutes(1) + seconds(5), true, "1 minute 5 seconds" },
        ReadableCase { -hours(1), false, "-1 hours " }));

class CountdownTest : public testing::TestWithParam<SpanCase> {};
TEST_P(CountdownTest, Text) { EXPECT_EQ(DateExtensions::ToCountdownString(GetParam().span), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Spans, CountdownTest,
    testing::Values(SpanCase { days(1) + hours(2) + minutes(3) + seconds(4), "26:03:04" },
        SpanCase { hours(100), "100:00:00" }, SpanCase { minutes(9) + seconds(5), "00:09:05" },
        SpanCase { hours(10) + minutes(10) + seconds(10), "10:10:10" },
        SpanCase { -minutes(5), "00:00:00" })); // a countdown past its end shows zeros

TEST(MysqlDateTimeTest, ParsesTheExactPattern)
{
    const DateTime parsed = DateExtensions::ToMysqlDateTime("2024-05-01 13:45:10.5");
    EXPECT_EQ(parsed, local_days(2024y / May / 1) + hours(13) + minutes(45) + seconds(10) + milliseconds(500));
    EXPECT_EQ(DateExtensions::ToDateTimeText(parsed), "2024-05-01 13:45:10");
}

class MysqlDateTimeRejectTest : public testing::TestWithParam<const char*> {};
TEST_P(MysqlDateTimeRejectTest, OtherTextsFail)
{
    EXPECT_THROW(DateExtensions::ToMysqlDateTime(GetParam()), std::invalid_argument);
}
INSTANTIATE_TEST_SUITE_P(Texts, MysqlDateTimeRejectTest,
    testing::Values("2024-05-01 13:45:10", "2024-05-01 13:45:10.55", "2024-05-01T13:45:10.5", "2024-13-01 13:45:10.5",
        "2024-02-30 13:45:10.5", "2024-05-01 24:00:00.0", "2024-05-01 13:60:10.5", "2024-05-01 13:45:1a.5", "",
        "0000-01-01 00:00:00.0"));

TEST(UnixTimestampTest, ConvertsToLocalTime)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(DateExtensions::ToDateTimeText(DateExtensions::UnixTimestampToDateTime(1'714'571'110)), "2024-05-01 13:45:10");
    setenv("TZ", "Europe/Istanbul", 1);
    tzset();
    EXPECT_EQ(DateExtensions::ToDateTimeText(DateExtensions::UnixTimestampToDateTime(1'714'571'110)), "2024-05-01 16:45:10");
    unsetenv("TZ");
    tzset();
}

}
}

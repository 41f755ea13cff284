/*
 * Pins down the text of chip amounts in three forms: full digits with commas, short from a
 * thousand up, and short from a million up. Each suite passes one number through one Helpers
 * function and compares the exact string, so the tables are the rules.
 */
#include "foundation/Helpers.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

struct AmountCase {
    int64_t amount;
    const char* text;
};
// GoogleTest finds this by the argument's namespace, so it must stay beside the type; failures
// then show the amount.
void PrintTo(const AmountCase& c, std::ostream* out) { *out << c.amount; }

class ToCurrencyTest : public testing::TestWithParam<AmountCase> {};
TEST_P(ToCurrencyTest, Text) { EXPECT_EQ(Helpers::ToCurrency(GetParam().amount), GetParam().text); }
// INT64_MIN is included because its magnitude does not fit in int64_t, so simple negation would
// overflow.
INSTANTIATE_TEST_SUITE_P(Amounts, ToCurrencyTest,
    testing::Values(AmountCase { 0, "0" }, AmountCase { 999, "999" }, AmountCase { 1'000, "1,000" },
        AmountCase { 1'234'567, "1,234,567" }, AmountCase { -1'500, "-1,500" }, AmountCase { -999, "-999" },
        AmountCase { INT64_MAX, "9,223,372,036,854,775,807" }, AmountCase { INT64_MIN, "-9,223,372,036,854,775,808" }));

class ToCurrencyWithKTest : public testing::TestWithParam<AmountCase> {};
TEST_P(ToCurrencyWithKTest, Text) { EXPECT_EQ(Helpers::ToCurrencyWithK(GetParam().amount), GetParam().text); }
// Negatives and amounts below 1,000 stay in full. Exact values drop needless zeros (1.5K), rounded
// ones keep two decimals (1.00K). Ties go to the even digit: 1.235 gives 1.24 but 1.225 gives
// 1.22. The unit is chosen before rounding, so 999,999 is 1000.00K, and Q is the largest.
INSTANTIATE_TEST_SUITE_P(Amounts, ToCurrencyWithKTest,
    testing::Values(AmountCase { 0, "0" }, AmountCase { 999, "999" }, AmountCase { -1'500, "-1,500" },
        AmountCase { 1'000, "1K" }, AmountCase { 1'500, "1.5K" }, AmountCase { 1'234, "1.23K" },
        AmountCase { 1'235, "1.24K" }, AmountCase { 1'225, "1.22K" }, AmountCase { 1'001, "1.00K" },
        AmountCase { 1'999, "2.00K" }, AmountCase { 1'995, "2.00K" }, AmountCase { 1'985, "1.98K" },
        AmountCase { 999'999, "1000.00K" }, AmountCase { 1'000'000, "1M" }, AmountCase { 1'250'000, "1.25M" },
        AmountCase { 2'500'000'000, "2.5B" }, AmountCase { 1'000'000'000'000, "1T" },
        AmountCase { 1'000'000'000'000'000, "1Q" }, AmountCase { INT64_MAX, "9223.37Q" }));

class ToCurrencyWithMTest : public testing::TestWithParam<AmountCase> {};
TEST_P(ToCurrencyWithMTest, Text) { EXPECT_EQ(Helpers::ToCurrencyWithM(GetParam().amount), GetParam().text); }
// Shortening starts at a million and B is the largest unit, so five trillion is 5000B.
INSTANTIATE_TEST_SUITE_P(Amounts, ToCurrencyWithMTest,
    testing::Values(AmountCase { 999'999, "999,999" }, AmountCase { -2'000'000, "-2,000,000" },
        AmountCase { 1'500'000, "1.5M" }, AmountCase { 1'234'567, "1.23M" }, AmountCase { 1'000'000'000, "1B" },
        AmountCase { 5'000'000'000'000, "5000B" }));

struct DoubleCase {
    double amount;
    const char* text;
};
void PrintTo(const DoubleCase& c, std::ostream* out) { *out << c.amount; }

class ToCurrencyWithKDoubleTest : public testing::TestWithParam<DoubleCase> {};
// The double field selects the floating-point overload.
TEST_P(ToCurrencyWithKDoubleTest, Text) { EXPECT_EQ(Helpers::ToCurrencyWithK(GetParam().amount), GetParam().text); }
// 999.6 is below 1,000 when the form is chosen, so it rounds to "1,000" and not "1K". NaN reads as
// 0.
INSTANTIATE_TEST_SUITE_P(Amounts, ToCurrencyWithKDoubleTest,
    testing::Values(DoubleCase { 0.0, "0" }, DoubleCase { 999.4, "999" }, DoubleCase { 999.6, "1,000" },
        DoubleCase { -1'500.0, "-1,500" }, DoubleCase { 1'000.0, "1K" }, DoubleCase { 1'234.0, "1.23K" },
        DoubleCase { 1'235.0, "1.24K" }, DoubleCase { 1'500.5, "1.50K" }, DoubleCase { 2.5e6, "2.5M" },
        DoubleCase { 1.005e9, "1.00B" }, DoubleCase { 3e12, "3T" }, DoubleCase { 1e20, "100000Q" },
        DoubleCase { std::numeric_limits<double>::quiet_NaN(), "0" }));

}
}

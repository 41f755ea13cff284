#include "foundation/JsonExtensions.h"

#include "foundation/Helpers.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using nlohmann::json;

const json Message = json::parse(R"({
    "i": 5, "s": "5", "f": 1.5, "b": true, "n": null, "zero": 0, "empty": "", "no": false,
    "o": {"k": 1}, "a": [1], "neg": -3, "whole_float": 2.0, "big": 3000000000
})");

TEST(JsonExtensionsTest, ReadsWithDefaults)
{
    EXPECT_EQ(JsonExtensions::GetInt(Message, "i", 9), 5);
    EXPECT_EQ(JsonExtensions::GetInt(Message, "absent", 9), 9);
    EXPECT_EQ(JsonExtensions::GetInt(Message, "whole_float", 9), 2);
    EXPECT_EQ(JsonExtensions::GetBool(Message, "b", false), true);
    EXPECT_EQ(JsonExtensions::GetBool(Message, "absent", true), true);
    EXPECT_EQ(JsonExtensions::GetString(Message, "s", "d"), "5");
    EXPECT_EQ(JsonExtensions::GetString(Message, "absent", "d"), "d");
    EXPECT_EQ(JsonExtensions::GetFloat(Message, "f", 0), 1.5f);
    EXPECT_EQ(JsonExtensions::GetFloat(Message, "i", 0), 5.0f);
    EXPECT_EQ(JsonExtensions::GetFloat(Message, "absent", 2.5f), 2.5f);
    EXPECT_EQ(JsonExtensions::GetLong(Message, "absent", 7), 7);
    EXPECT_EQ(JsonExtensions::GetLong(Message, "neg", 7), -3);
}

TEST(JsonExtensionsTest, NullReadsAsNullTextNotAsTheDefault)
{
    EXPECT_EQ(JsonExtensions::GetString(Message, "n", "d"), "");
    EXPECT_EQ(JsonExtensions::TryGetString(Message, "n"), std::nullopt);
    EXPECT_EQ(JsonExtensions::TryGetString(Message, "absent"), std::nullopt);
    EXPECT_EQ(JsonExtensions::TryGetString(Message, "s"), "5");
    EXPECT_EQ(JsonExtensions::TryGetJson(Message, "n"), nullptr);
    EXPECT_EQ(JsonExtensions::TryGetJson(Message, "absent"), nullptr);
    ASSERT_NE(JsonExtensions::TryGetJson(Message, "o"), nullptr);
    EXPECT_EQ(JsonExtensions::TryGetJson(Message, "o")->at("k"), 1);
}

TEST(JsonExtensionsTest, IsEmptyOnlyForAbsentAndNull)
{
    EXPECT_TRUE(JsonExtensions::IsEmpty(Message, "absent"));
    EXPECT_TRUE(JsonExtensions::IsEmpty(Message, "n"));
    EXPECT_FALSE(JsonExtensions::IsEmpty(Message, "zero"));
    EXPECT_FALSE(JsonExtensions::IsEmpty(Message, "empty"));
    EXPECT_FALSE(JsonExtensions::IsEmpty(Message, "no"));
}

TEST(JsonExtensionsTest, GetDelay)
{
    EXPECT_EQ(JsonExtensions::GetDelay(json::parse(R"({"_c":"g_6"})")), 0.0f);
    EXPECT_EQ(JsonExtensions::GetDelay(json::parse(R"({"_c":"g_6","__d":1.5})")), 1.5f);
}

// Every read of a present key of the wrong JSON type throws, with or without a default.
TEST(JsonExtensionsTest, WrongJsonTypesThrow)
{
    EXPECT_THROW(JsonExtensions::GetInt(Message, "s", 0), json::type_error);
    EXPECT_THROW(JsonExtensions::GetInt(Message, "n", 0), json::type_error);
    EXPECT_THROW(JsonExtensions::GetLong(Message, "s", 0), json::type_error);
    EXPECT_THROW(JsonExtensions::GetBool(Message, "i", false), json::type_error);
    EXPECT_THROW(JsonExtensions::GetBool(Message, "n", false), json::type_error);
    EXPECT_THROW(JsonExtensions::GetString(Message, "i", ""), json::type_error);
    EXPECT_THROW(JsonExtensions::GetFloat(Message, "s", 0), json::type_error);
    EXPECT_THROW(JsonExtensions::TryGetJson(Message, "a"), json::type_error);
    EXPECT_THROW(JsonExtensions::TryGetString(Message, "i"), json::type_error);
}

TEST(JsonExtensionsTest, StrictReadsNeedTheKey)
{
    EXPECT_THROW(JsonExtensions::GetLong(Message, "chips"), json::out_of_range);
    EXPECT_THROW(JsonExtensions::GetInt(Message, "absent"), json::out_of_range);
    EXPECT_THROW(JsonExtensions::GetString(Message, "absent"), json::out_of_range);
    EXPECT_EQ(JsonExtensions::GetLong(Message, "chips", 0), 0);
}

TEST(JsonExtensionsTest, ReadingFromANonObjectThrows)
{
    EXPECT_THROW(JsonExtensions::GetInt(json(), "i", 0), json::type_error);
    EXPECT_THROW(JsonExtensions::IsEmpty(json::array(), "i"), json::type_error);
}

struct LongCase {
    const char* text;
    int64_t expected;
};
void PrintTo(const LongCase& c, std::ostream* out) { *out << c.text; }

class GetLongExactTest : public testing::TestWithParam<LongCase> {};

TEST_P(GetLongExactTest, ReadsWholeNumbersExactly)
{
    const json message = json::parse(std::string(R"({"chips":)") + GetParam().text + "}");
    engine::ConsoleCapture console;
    EXPECT_EQ(JsonExtensions::GetLong(message, "chips"), GetParam().expected);
    EXPECT_EQ(JsonExtensions::GetLong(message, "chips", -1), GetParam().expected);
    EXPECT_EQ(console.Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Amounts, GetLongExactTest,
    testing::Values(LongCase { "16777216", 16'777'216 }, LongCase { "16777217", 16'777'217 },
        LongCase { "123456789", 123'456'789 }, LongCase { "1000000001", 1'000'000'001 },
        LongCase { "9007199254740993", 9'007'199'254'740'993 }, // 2^53 + 1
        LongCase { "9223372036854775807", INT64_MAX }, LongCase { "-9223372036854775808", INT64_MIN },
        LongCase { "1.6777217e7", 16'777'217 }, LongCase { "-0.0", 0 }));

class GetLongRejectTest : public testing::TestWithParam<const char*> {};

TEST_P(GetLongRejectTest, FractionsAndOutOfRangeGiveTheDefaultWithAnError)
{
    const json message = json::parse(std::string(R"({"chips":)") + GetParam() + "}");
    engine::ConsoleCapture console;
    EXPECT_EQ(JsonExtensions::GetLong(message, "chips", -1), -1);
    EXPECT_EQ(JsonExtensions::GetLong(message, "chips"), 0);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "chips"));
}

INSTANTIATE_TEST_SUITE_P(Values, GetLongRejectTest,
    testing::Values("12.7", "9223372036854775808", "18446744073709551615", "1e19", "-1e19"));

TEST(JsonExtensionsTest, GetIntRejectsFractionsAndValuesBeyond32Bits)
{
    engine::ConsoleCapture console;
    EXPECT_EQ(JsonExtensions::GetInt(Message, "f", 9), 9);
    EXPECT_EQ(JsonExtensions::GetInt(Message, "big", 9), 9);
    EXPECT_EQ(console.Count(engine::LogLevel::Error), 2u);
}

TEST(JsonExtensionsTest, GetFloatBeyondTheFloatRangeGivesTheDefault)
{
    engine::ConsoleCapture console;
    EXPECT_EQ(JsonExtensions::GetFloat(json::parse(R"({"__d":1e300})"), "__d", 0.5f), 0.5f);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "__d"));
}

TEST(HelpersResultTest, IsSuccessAndGetResult)
{
    EXPECT_TRUE(Helpers::IsSuccess(json::parse(R"({"result":0})")));
    EXPECT_FALSE(Helpers::IsSuccess(json::parse(R"({"result":1})")));
    EXPECT_FALSE(Helpers::IsSuccess(json::parse(R"({"result":80008005})")));
    EXPECT_EQ(Helpers::GetResult(json::parse(R"({"result":80008005})")), 80'008'005);

    const json noResult = json::parse(R"({"_c":"lo_11"})");
    EXPECT_EQ(Helpers::GetResult(noResult), 1);
    EXPECT_THROW(Helpers::IsSuccess(noResult), json::out_of_range);
    EXPECT_THROW(Helpers::IsSuccess(json::parse(R"({"result":"0"})")), json::type_error);

    engine::ConsoleCapture console;
    EXPECT_FALSE(Helpers::IsSuccess(json::parse(R"({"result":0.5})")));
}

}
}

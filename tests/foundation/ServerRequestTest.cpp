/*
 * Pins down the exact text a server request produces: compact JSON with the code first under "_c",
 * then the other keys in insertion order. Values are put in one by one, converted to JSON, and
 * written by ToString with everything outside printable ASCII escaped. The tests compare whole
 * strings, so a change in order, spacing or hex case fails them.
 */
#include "foundation/ServerRequest.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(ServerRequestTest, CodeAloneIsTheWholeText)
{
    EXPECT_EQ(ServerRequest("sy_1").ToString(), R"({"_c":"sy_1"})");
}

TEST(ServerRequestTest, KeysKeepTheOrderOfFirstInsertion)
{
    ServerRequest request("g_6");
    request.Put("card_id", 12);
    EXPECT_EQ(request.ToString(), R"({"_c":"g_6","card_id":12})");

    request.Put("b", true);
    request.Put("a", "x");
    // Putting an existing key changes its value in place: card_id goes from 12 to 40 and stays
    // ahead of b and a.
    request.Put("card_id", 40);
    EXPECT_EQ(request.ToString(), R"({"_c":"g_6","card_id":40,"b":true,"a":"x"})");
}

TEST(ServerRequestTest, PutOfTheCodeReplacesItInFirstPlace)
{
    ServerRequest request("g_6");
    request.Put("card_id", 1);
    request.Put("_c", "g_7");
    EXPECT_EQ(request.ToString(), R"({"_c":"g_7","card_id":1})");
    // The code is read from the same entry, so a Put of "_c" changes Code() as well as the text.
    EXPECT_EQ(request.Code(), "g_7");
}

TEST(ServerRequestTest, ValuesConvertToTheirJsonForms)
{
    ServerRequest request("us_2");
    // A null C string must become JSON null; building a std::string from it would be undefined
    // behaviour.
    const char* missing = nullptr;
    request.Put("none", missing);
    request.Put("null", nullptr);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would print a
    // final 2 instead of 3.
    request.Put("big", int64_t { 9'007'199'254'740'993 });
    request.Put("list", nlohmann::json::array({ 1, 2 }));
    // ordered_json keeps z before a, whereas plain nlohmann::json would sort the keys.
    request.Put("nested", nlohmann::ordered_json { { "z", 1 }, { "a", "b" } });
    request.Put("no", false);
    EXPECT_EQ(request.ToString(),
        R"({"_c":"us_2","none":null,"null":null,"big":9007199254740993,"list":[1,2],"nested":{"z":1,"a":"b"},"no":false})");
}

struct EscapeCase {
    std::string text;
    std::string json;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase. It prints the escaped form, which keeps raw control bytes out of the test output.
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.json; }

class ServerRequestEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(ServerRequestEscapeTest, StringsAreWrittenAsAscii)
{
    ServerRequest request("cha_1");
    request.Put("m", GetParam().text);
    // The expected json carries its own quotes, so just the closing brace is added.
    EXPECT_EQ(request.ToString(), R"({"_c":"cha_1","m":)" + GetParam().json + "}");
}

// The emoji is U+1F600: less 0x10000 it leaves 0xF600, whose upper ten bits 0x3D give D83D and
// lower ten 0x200 give DE00. The literal holding \xFF is split because the b after it would be
// read as another hex digit. The NUL case passes a length, as the text would otherwise end before
// it.
INSTANTIATE_TEST_SUITE_P(Texts, ServerRequestEscapeTest,
    testing::Values(EscapeCase { "\xC3\x87", R"("\u00C7")" }, // Ç
        EscapeCase { "quote \" and \\ slash", R"("quote \" and \\ slash")" },
        EscapeCase { "\b\t\n\f\r", R"("\b\t\n\f\r")" },
        EscapeCase { std::string("\x01\x1F\x7F", 3), R"("\u0001\u001F\u007F")" },
        EscapeCase { " ~/<>", R"(" ~/<>")" },
        EscapeCase { "\xE2\x82\xAC", R"("\u20AC")" }, // euro sign
        EscapeCase { "\xF0\x9F\x98\x80", R"("\uD83D\uDE00")" }, // emoji beyond the BMP: a surrogate pair
        EscapeCase { "a\xFF" "b", R"("a\uFFFDb")" }, // not UTF-8
        EscapeCase { "\xC3", R"("\uFFFD")" }, // cut short
        EscapeCase { "\xE2\x82" "a", R"("\uFFFDa")" }, // a cut sequence is one character, as DecodeUtf8 reads it
        EscapeCase { "\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")" }, // an encoded surrogate is not a character
        EscapeCase { std::string("\0", 1), R"("\u0000")" }));

TEST(ServerRequestTest, KeysAndNestedStringsAreEscapedToo)
{
    ServerRequest request("x");
    request.Put("\xC3\xBC", nlohmann::json { { "n", "\xC3\xA7" } });
    EXPECT_EQ(request.ToString(), R"({"_c":"x","\u00FC":{"n":"\u00E7"}})");
}

}
}

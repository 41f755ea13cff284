/*
 * Checks how a byte stream is cut into messages at zero bytes, whatever the read boundaries, and
 * how broken UTF-8 is repaired when text is decoded. The framer works on raw bytes and decoding
 * comes after, so a character split between reads survives. The framer tests go through FeedAll,
 * which plays a list of reads into one framer and collects what it delivers.
 */
#include "protocol/MessageFramer.h"
#include "foundation/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

using namespace std::string_literals;

// Copies each message out of the callback. Only the status of the final read is left in last.
std::vector<std::string> FeedAll(MessageFramer& framer, const std::vector<std::string>& reads,
    MessageFramer::Status* last = nullptr)
{
    std::vector<std::string> messages;
    for (const auto& read : reads) {
        auto status = framer.Feed(read, [&](std::string_view text) { messages.emplace_back(text); });
        if (last)
            *last = status;
    }
    return messages;
}

TEST(MessageFramer, DeliversEveryMessageOfOneReadInOrder)
{
    MessageFramer framer(1024);
    // The s suffix keeps the zero bytes; as a plain C string the literal would end at the first
    // one.
    auto messages = FeedAll(framer, { "{\"a\":1}\0{\"b\":2}\0{\"c\":3}\0"s });
    EXPECT_EQ(messages, (std::vector<std::string> { "{\"a\":1}", "{\"b\":2}", "{\"c\":3}" }));
    EXPECT_FALSE(framer.HasRemainder());
}

TEST(MessageFramer, JoinsAMessageSplitOverReadsInsideAMultiByteCharacter)
{
    // "Ç" is C3 87: the first read ends between its two bytes.
    MessageFramer framer(1024);
    auto messages = FeedAll(framer, { "{\"n\":\"\xC3"s, "\x87"s, "\"}\0{\"x\""s });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(DecodeUtf8(messages[0]), "{\"n\":\"\xC3\x87\"}");
    EXPECT_TRUE(framer.HasRemainder());
    EXPECT_EQ(framer.TakeRemainder(), "{\"x\"");
}

TEST(MessageFramer, TwoZeroBytesInARowGiveAnEmptyMessage)
{
    MessageFramer framer(1024);
    EXPECT_EQ(FeedAll(framer, { "\0\0{}\0"s }), (std::vector<std::string> { "", "", "{}" }));
}

TEST(MessageFramer, RefusesAMessageOverTheCapEvenAcrossReads)
{
    MessageFramer framer(8);
    MessageFramer::Status status {};
    // The first message has 7 bytes and fits the cap of 8. The next has 4, then 6 more make 10, so
    // it is refused although its zero byte never came.
    auto messages = FeedAll(framer, { "{\"a\":1}\0{\"ab"s, "cdefgh"s }, &status);
    EXPECT_EQ(messages, (std::vector<std::string> { "{\"a\":1}" }));
    EXPECT_EQ(status, MessageFramer::Status::Oversized);
    EXPECT_FALSE(framer.HasRemainder());
}

TEST(MessageFramer, AcceptsAMessageOfExactlyTheCap)
{
    // The closing zero byte doesn't count towards the cap: "ab" and "cd" make exactly 4.
    MessageFramer framer(4);
    MessageFramer::Status status {};
    EXPECT_EQ(FeedAll(framer, { "ab"s, "cd\0"s }, &status), (std::vector<std::string> { "abcd" }));
    EXPECT_EQ(status, MessageFramer::Status::Ok);
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const Utf8Case& row, std::ostream* out) { *out << row.name; }

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, ReplacesEachMalformedSequenceWithOneReplacementCharacter)
{
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().text);
}

// U+FFFD, the replacement character, in UTF-8.
const std::string R = "\xEF\xBF\xBD";

// A sequence that starts well and is then cut gives one replacement: E2 82 before "x" is one.
// Bytes that can't begin or continue a valid sequence are replaced singly, so ED A0 80 gives
// three.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeUtf8Test, testing::Values(
    Utf8Case { "Ascii", "{\"a\":1}", "{\"a\":1}" },
    Utf8Case { "TwoThreeFourBytes", "\xC3\x87\xE2\x82\xAC\xF0\x9F\x83\x8F", "\xC3\x87\xE2\x82\xAC\xF0\x9F\x83\x8F" },
    Utf8Case { "LoneContinuation", "a\x87z", "a" + R + "z" },
    Utf8Case { "CutAtTheEnd", "a\xE2\x82", "a" + R },
    Utf8Case { "Overlong", "\xC0\xAF", R + R },
    Utf8Case { "Surrogate", "\xED\xA0\x80", R + R + R },
    Utf8Case { "PastTheLastCodePoint", "\xF4\x90\x80\x80", R + R + R + R },
    Utf8Case { "BrokenInTheMiddle", "\xE2\x82x", R + "x" }),
    [](const auto& info) { return std::string(info.param.name); });

}
}

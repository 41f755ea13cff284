// What the connection does with hostile input: messages nested too deep, floods of
// unreadable messages and codes it does not know.

#include "NetworkFixture.h"

#include "engine/ManualClock.h"

using namespace std::string_literals;

namespace qb::test {
namespace {

using engine::LogLevel;

class ServerInputTest : public NetworkTest {
protected:
    // Builds a message of exactly the given depth: 64 gives the object and 63 arrays inside it.
    // The depth must be at least 1, since 0 would wrap around in the subtraction.
    static std::string Nested(size_t depth)
    {
        // The object itself is the first level.
        return "{\"_c\":\"tb_6\",\"v\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    }

    // Sends a marker message behind the bytes. Messages arrive in order, so once the marker is in,
    // everything before it has been dealt with, even what was never delivered. The size check
    // keeps an earlier marker from ending the wait. The bytes must end in a zero, or the marker
    // would join their last message.
    void SendAndWaitForNext(const std::string& bytes)
    {
        const size_t before = messages.size();
        server.SendRaw(bytes + "{\"_c\":\"next\"}\0"s);
        ASSERT_TRUE(Pump([&] { return messages.size() > before && messages.back()["_c"] == "next"; }));
    }
};

TEST_F(ServerInputTest, AMessageAtTheDepthLimitArrivesAndOneLevelDeeperIsAParseFailure)
{
    ConnectAndWait();
    SendAndWaitForNext(Nested(NetworkSettings::DefaultMaxMessageDepth) + "\0"s);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(Console().Count(LogLevel::Error), 0u);

    SendAndWaitForNext(Nested(NetworkSettings::DefaultMaxMessageDepth + 1) + "\0"s);
    // Only the marker was added; the message that is too deep never arrived.
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "ParseException with split: the message nests deeper than 64 levels"));
    EXPECT_TRUE(network->IsConnected());
}

TEST_F(ServerInputTest, HalfAMillionLevelsAreRefusedWithoutBuildingAValue)
{
    ConnectAndWait();
    // A reader that called itself once per level could run out of stack on this input.
    SendAndWaitForNext("{\"_c\":\"g_6\",\"v\":" + std::string(500000, '[') + std::string(500000, ']') + "}\0"s);
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "nests deeper than 64 levels"));
}

TEST_F(ServerInputTest, AFloodOfUnreadableMessagesLogsOnceASecondWithACount)
{
    size_t unreadable = 0;
    events += NetworkManager::OnUnreadableMessage.Subscribe([&] { ++unreadable; });
    ConnectAndWait();
    std::string flood;
    for (int i = 0; i < 500; ++i)
        flood += "{\"_c\":\0"s;
    SendAndWaitForNext(flood);
    EXPECT_EQ(unreadable, 500u);
    EXPECT_EQ(Console().Count(LogLevel::Error), 1u);

    // Logging is limited by the engine's clock, so the test moves it by hand. Of the 500 messages
    // one was logged, which leaves 499 for the next report.
    engine::ManualClock().Advance(1.0);
    SendAndWaitForNext("x\0"s);
    EXPECT_EQ(Console().Count(LogLevel::Error), 2u);
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "(and 499 more unreadable messages since the last report)"));
}

TEST_F(ServerInputTest, AnUnknownCodeIsLoggedOnceAndStillDelivered)
{
    ConnectAndWait();
    SendAndWaitForNext("{\"_c\":\"zz_9\"}\0{\"_c\":\"zz_9\"}\0{\"_c\":\"g_6\",\"result\":1}\0"s);
    // Both zz_9 messages, g_6 and the marker.
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(Console().Count(LogLevel::Warning), 2u); // zz_9 and next, once each
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "unknown action code \"zz_9\""));
}

}
}

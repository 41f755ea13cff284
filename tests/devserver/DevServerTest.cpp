/*
 * Runs the development server in process and talks to it over loopback TCP, checking sign-in,
 * reconnecting, scripted failures and the limits on size, nesting, recording and unsent output.
 * RawClient sends JSON ended by a zero byte and queues whole replies, so a test reads as request
 * and answer. Sign-in has an order: the device check yields an id and a_key, the proof is made
 * from both, and the authorized reply gives the ch_id that a reconnect must present. Fixture tests
 * get a fresh server each; the last two start their own with tighter limits.
 */
#include "devserver/DevServer.h"

#include "protocol/AuthorizationProof.h"
#include "protocol/MessageFramer.h"
#include "protocol/NetworkSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace devserver {
namespace {

using nlohmann::json;

// A bare blocking client: writes framed JSON and reads whole replies with a bounded wait.
class RawClient {
public:
    // A failed connect is only recorded, not asserted, because one test expects the refusal.
    explicit RawClient(uint16_t port)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(_fd); }

    bool Connected() const { return _connected; }
    // MSG_NOSIGNAL makes a write to a connection the server has closed fail this assertion instead
    // of ending the test process with SIGPIPE.
    void SendBytes(const std::string& bytes) { ASSERT_EQ(::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    // The zero byte ends the message; it cannot occur inside, since dump() escapes control
    // characters.
    void Send(const json& message) { SendBytes(message.dump() + std::string(1, '\0')); }

    // The next message, or none when the server closed the connection or nothing came within 5 s.
    std::optional<json> Next()
    {
        // One recv may bring half a message or several. The framer keeps the unfinished part, and
        // extra messages wait in the queue for later calls. The 5 s limit applies to each poll, so
        // it starts again whenever bytes arrive.
        while (_messages.empty()) {
            pollfd fd { _fd, POLLIN, 0 };
            if (::poll(&fd, 1, 5000) <= 0)
                return std::nullopt;
            char buffer[8192];
            const ssize_t count = ::recv(_fd, buffer, sizeof buffer, 0);
            if (count <= 0)
                return std::nullopt;
            _framer.Feed(std::string_view(buffer, size_t(count)), [&](std::string_view text) { _messages.push_back(json::parse(text)); });
        }
        json message = _messages.front();
        _messages.erase(_messages.begin());
        return message;
    }

    // Takes whichever message comes next, without matching its "_c". With no reply the result is a
    // null json, so comparing a field such as "result" fails the check rather than reading an
    // empty optional.
    json Request(const json& message)
    {
        Send(message);
        auto reply = Next();
        return reply ? *reply : json();
    }

private:
    int _fd { -1 };
    bool _connected { false };
    qb::MessageFramer _framer { 1 << 20 };
    std::vector<json> _messages;
};

class DevServerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    json CheckDevice(RawClient& client, const std::string& deviceId)
    {
        return client.Request({ { "_c", "re_0" }, { "device_id", deviceId }, { "plat", 1 } });
    }
    // Without a proof argument the right one is computed from the id and a_key of the device
    // reply; a test passes its own string to be refused.
    json Authorize(RawClient& client, const json& device, std::optional<std::string> proof = std::nullopt)
    {
        const int id = device["id"];
        const std::string pre = device["a_key"];
        return client.Request({ { "_c", "us_2" }, { "pl_id", id }, { "pre", pre },
            { "scrt", proof.value_or(qb::AuthorizationProof::Make(key, id, pre)) }, { "device_id", "d" } });
    }

    // Declared before the server, whose options copy it: members are initialized in declaration
    // order.
    std::string key { qb::NetworkSettings::DevelopmentProofKey };
    DevServer server { DevServer::Options { .proofKey = key, .maxMessageBytes = 64 * 1024 } };
};

TEST_F(DevServerTest, DeviceCheckKeepsOneGuestAccountPerDevice)
{
    RawClient client(server.Port());
    json first = CheckDevice(client, "device-a");
    json again = CheckDevice(client, "device-a");
    json other = CheckDevice(client, "device-b");
    EXPECT_EQ(first["_c"], "re_0");
    EXPECT_EQ(first["result"], 0);
    EXPECT_TRUE(first["guest"]);
    EXPECT_EQ(first["id"], again["id"]);
    EXPECT_NE(first["id"], other["id"]);
    EXPECT_NE(first["a_key"], again["a_key"]);
}

TEST_F(DevServerTest, AuthorizeAcceptsTheRightProofAndRefusesAWrongOne)
{
    RawClient client(server.Port());
    json device = CheckDevice(client, "device-a");
    json refused = Authorize(client, device, "1.00000000000000000000000000000000");
    EXPECT_EQ(refused["_c"], "us_2");
    EXPECT_EQ(refused["result"], 1);

    // The same a_key still works after the refusal, so a wrong proof does not use it up.
    json authorized = Authorize(client, device);
    EXPECT_EQ(authorized["result"], 0);
    EXPECT_TRUE(authorized["ch_id"].is_string());
    EXPECT_TRUE(authorized["saloons"].is_array());
}

TEST_F(DevServerTest, ReconnectResumesOnlyTheLastAuthorizedChannel)
{
    RawClient first(server.Port());
    json device = CheckDevice(first, "device-a");
    json authorized = Authorize(first, device);
    const int id = device["id"];
    const std::string pre = device["a_key"];
    const std::string proof = qb::AuthorizationProof::Make(key, id, pre);

    // The second connection never authorizes itself. Starting from a good request, the next two
    // each spoil one field: the channel, then the proof. The last has an unknown id, which also
    // makes its proof and channel wrong, yet the answer is about the id, so that is reported
    // first.
    RawClient second(server.Port());
    json resumed = second.Request({ { "_c", "sy_4" }, { "pl_id", id }, { "pre", pre }, { "scrt", proof }, { "ch_id", authorized["ch_id"] } });
    EXPECT_EQ(resumed["result"], 0);
    json stale = second.Request({ { "_c", "sy_4" }, { "pl_id", id }, { "pre", pre }, { "scrt", proof }, { "ch_id", "old" } });
    EXPECT_EQ(stale["result"], 80008005);
    json forged = second.Request({ { "_c", "sy_4" }, { "pl_id", id }, { "pre", pre }, { "scrt", "x" }, { "ch_id", authorized["ch_id"] } });
    EXPECT_EQ(forged["result"], 80008001);
    json unknown = second.Request({ { "_c", "sy_4" }, { "pl_id", 1 }, { "pre", pre }, { "scrt", proof }, { "ch_id", "x" } });
    EXPECT_EQ(unknown["result"], 80008004);
}

TEST_F(DevServerTest, PingIsReceivedAndNotAnswered)
{
    RawClient client(server.Port());
    // Had the ping been answered, that answer would be read below in place of the "re_0".
    client.Send({ { "_c", "sy_1" } });
    json device = CheckDevice(client, "device-a");
    EXPECT_EQ(device["_c"], "re_0");
    EXPECT_EQ(server.CountReceived("sy_1"), 1u);
}

TEST_F(DevServerTest, IgnoresEmptyAndMalformedMessagesAndKeepsTheConnection)
{
    RawClient client(server.Port());
    // The explicit length of 12 keeps the embedded zeros. They delimit an empty message, an array
    // where an object is expected, and a cut-off object.
    client.SendBytes(std::string("\0[1]\0{\"_c\":\0", 12));
    EXPECT_EQ(CheckDevice(client, "device-a")["result"], 0);
}

TEST_F(DevServerTest, ClosesAConnectionWhoseMessageOutgrowsTheCap)
{
    RawClient client(server.Port());
    // One byte over the cap and no terminator, so the server has to act on the unfinished
    // message's length.
    client.SendBytes(std::string(64 * 1024 + 1, 'x'));
    EXPECT_FALSE(client.Next().has_value());
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));
}

TEST_F(DevServerTest, ScriptedCannedReplyDelayAndDrop)
{
    // The canned reply has no "_c"; the server adds the request's, as the comparison below shows.
    server.SetCannedReply("re_0", { { "result", 7 } });
    server.SetReplyDelay("re_0", std::chrono::milliseconds(20));
    RawClient client(server.Port());
    EXPECT_EQ(CheckDevice(client, "device-a"), json({ { "result", 7 }, { "_c", "re_0" } }));

    server.DropConnectionOn("us_2");
    client.Send({ { "_c", "us_2" } });
    EXPECT_FALSE(client.Next().has_value());
}

TEST_F(DevServerTest, RefusesConnectionsWhileScriptedToAndAcceptsAgainOnTheSamePort)
{
    const uint16_t port = server.Port();
    server.SetRefusing(true);
    EXPECT_FALSE(RawClient(port).Connected());
    server.SetRefusing(false);
    EXPECT_EQ(server.Port(), port);
    RawClient client(port);
    EXPECT_EQ(CheckDevice(client, "device-a")["result"], 0);
}

TEST_F(DevServerTest, RefusesARequestNestedDeeperThanTheLimitAndKeepsServing)
{
    RawClient client(server.Port());
    // About 60,000 bytes, below the 64 KiB cap, so it is the depth that gets this refused. The
    // count of 1 below is the later device check alone.
    client.SendBytes("{\"_c\":\"re_0\",\"v\":" + std::string(30000, '[') + std::string(30000, ']') + "}" + std::string(1, '\0'));
    EXPECT_EQ(CheckDevice(client, "device-a")["result"], 0);
    EXPECT_EQ(server.CountReceived("re_0"), 1u);
}

TEST(DevServerRecordTest, KeepsOnlyTheLatestReceivedMessages)
{
    DevServer server({ .proofKey = std::string(qb::NetworkSettings::DevelopmentProofKey), .maxRecorded = 10 });
    ASSERT_TRUE(server.Start());
    RawClient client(server.Port());
    for (int i = 0; i < 50; ++i)
        client.Send({ { "_c", "sy_1" }, { "n", i } });
    client.Send({ { "_c", "re_0" }, { "device_id", "device-a" }, { "plat", 1 } });
    // Waiting for this reply ensures the server has taken in all 51 messages. The last ten are
    // pings 41 to 49 and the "re_0".
    ASSERT_TRUE(client.Next().has_value());
    const auto received = server.Received();
    ASSERT_EQ(received.size(), 10u);
    EXPECT_EQ(received.front()["n"], 41);
    EXPECT_EQ(received.back()["_c"], "re_0");
}

TEST(DevServerBackPressureTest, AClientThatStopsReadingIsClosedAndOthersAreStillServed)
{
    DevServer server({ .proofKey = std::string(qb::NetworkSettings::DevelopmentProofKey), .maxOutgoingBytes = 1 << 20 });
    ASSERT_TRUE(server.Start());
    RawClient stalled(server.Port());
    // A connect can succeed before the server has accepted it, and output sent that early would
    // miss this client.
    ASSERT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 1; }));
    // Far more than the kernel's buffers hold; a server that waited on the socket would hang here.
    const std::string chunk(256 * 1024, ' ');
    // Up to 64 MiB against a 1 MiB limit on unsent output; the loop ends early once the server
    // drops the client.
    for (int i = 0; i < 256 && server.ConnectionCount() == 1; ++i)
        server.SendRaw(chunk);
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));

    RawClient reader(server.Port());
    EXPECT_EQ(reader.Request({ { "_c", "re_0" }, { "device_id", "device-b" }, { "plat", 1 } })["result"], 0);
}

}
}

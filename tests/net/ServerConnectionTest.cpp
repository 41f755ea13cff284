/*
 * Runs a ServerConnection against a DevServer on the loopback address and checks which listener
 * calls come out and in what order. Listener calls reach the Recorder through the main thread's
 * queue, so a test sees nothing new until that queue is drained, which PumpUntil does while it
 * waits. The server's side is watched separately with WaitFor. Tests about the queue itself hold
 * off draining with WaitWithoutDraining, so that messages pile up first. Messages on the wire end
 * in a zero byte, hence the string literals with an s suffix, which keep embedded zeros.
 */
#include "net/ServerConnection.h"

#include "Pump.h"
#include "devserver/DevServer.h"
#include "engine/Debug.h"
#include "protocol/NetworkSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qb {
namespace {

using testing_support::PumpUntil;
using namespace std::string_literals;

// Turns every listener call into one string, so a single vector comparison checks content, order
// and the absence of extra calls. The prefix keeps a message apart from a notice: the text
// "closed" would be stored as "message:closed".
struct Recorder final : ServerConnection::Listener {
    void Connected() override { events.push_back("connected"); }
    void MessageReceived(const std::string& text) override { events.push_back("message:" + text); }
    void Closed() override { events.push_back("closed"); }
    void Refused() override { events.push_back("refused"); }
    void Interrupted() override { events.push_back("interrupted"); }
    size_t Count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }
    std::vector<std::string> events;
};

class ServerConnectionTest : public testing::Test {
protected:
    // The server has to listen before a test asks for its port. The drain then runs whatever an
    // earlier test left in the shared queue, before this test records anything.
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        engine::MainThread::Drain();
    }
    // Closing comes first, so that the last drain runs with the connection ended and the recorder
    // still alive, and nothing is left queued for the next test.
    void TearDown() override
    {
        connection.Close();
        engine::MainThread::Drain();
    }

    // Waits for both ends: the client may report the connection before the server has counted it,
    // and a SendRaw in that gap would have no peer to write to. The count must be exactly one, so
    // this suits only the first opening of a test. A failed ASSERT leaves this helper, not the
    // calling test.
    void OpenAndWait()
    {
        connection.Open("127.0.0.1", server.Port());
        ASSERT_TRUE(PumpUntil([&] { return recorder.Count("connected") == 1; }));
        ASSERT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 1; }));
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    Recorder recorder;
    // Declared last because it is built on the recorder, and so it is also destroyed first. 1024
    // is the largest message in bytes that it accepts.
    ServerConnection connection { recorder, 1024 };
};

TEST_F(ServerConnectionTest, DeliversSeveralMessagesOfOneWriteInStreamOrder)
{
    OpenAndWait();
    server.SendRaw("{\"_c\":\"a\"}\0{\"_c\":\"b\"}\0{\"_c\":\"c\"}\0"s);
    // Four events: the connect notice and the three messages.
    ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() == 4; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string> {
        "connected", "message:{\"_c\":\"a\"}", "message:{\"_c\":\"b\"}", "message:{\"_c\":\"c\"}" }));
}

TEST_F(ServerConnectionTest, JoinsAMessageSplitAcrossWritesInsideAMultiByteCharacter)
{
    OpenAndWait();
    // C3 87 is one character in UTF-8. Its bytes go out in different writes and the ending zero in
    // a third, so the text must be joined as bytes before it is treated as characters.
    server.SendRaw("{\"n\":\"\xC3"s);
    server.SendRaw("\x87\"}"s);
    server.SendRaw("\0"s);
    ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events[1], "message:{\"n\":\"\xC3\x87\"}");
}

TEST_F(ServerConnectionTest, APeerCloseDiscardsTheUnterminatedTailWithAWarningThenClosesOnce)
{
    engine::ConsoleCapture console;
    OpenAndWait();
    server.SendRaw("{\"_c\":\"a\"}\0{\"_c\":"s);
    server.DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count("closed") == 1; }));
    // One more drain gives a second "closed" the chance to show up in the comparison below.
    engine::MainThread::Drain();
    EXPECT_EQ(recorder.events, (std::vector<std::string> {
        "connected", "message:{\"_c\":\"a\"}", "closed" }));
    // The tail after the last zero byte is {"_c": and that is 6 bytes.
    EXPECT_TRUE(console.Contains(engine::LogLevel::Warning, "Discarded 6 bytes of an unterminated message"));
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_FALSE(connection.HasClient());
}

TEST_F(ServerConnectionTest, AMessageOverTheCapIsLoggedAndBreaksTheConnection)
{
    engine::ConsoleCapture console;
    OpenAndWait();
    // The 2000 bytes carry no ending zero, so the cap has to apply to a message still being
    // collected. The complete message in front of them is still delivered.
    server.SendRaw("{\"_c\":\"ok\"}\0"s + std::string(2000, 'x'));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count("closed") == 1; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string> { "connected", "message:{\"_c\":\"ok\"}", "closed" }));
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "exceeds 1024 bytes"));
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));
}

TEST_F(ServerConnectionTest, ARefusedConnectIsReportedAsRefused)
{
    server.SetRefusing(true);
    connection.Open("127.0.0.1", server.Port());
    // The first and only event is the refusal, so neither "connected" nor "closed" goes with it.
    ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() == 1; }));
    EXPECT_EQ(recorder.events[0], "refused");
    EXPECT_FALSE(connection.HasClient());
}

TEST_F(ServerConnectionTest, SendWritesTheTextAndAZeroByte)
{
    std::string error;
    EXPECT_EQ(connection.Send("{\"_c\":\"sy_1\"}", error), ServerConnection::SendResult::NotConnected);
    OpenAndWait();
    EXPECT_EQ(connection.Send("{\"_c\":\"sy_1\"}", error), ServerConnection::SendResult::Queued);
    EXPECT_TRUE(server.WaitFor([&] { return server.CountReceived("sy_1") == 1; }));
}

TEST_F(ServerConnectionTest, ClosingFromTheMainThreadEndsTheLoopEveryTimeAndSilencesIt)
{
    for (int round = 0; round < 25; ++round) {
        connection.Open("127.0.0.1", server.Port());
        // Even rounds close an established connection; odd rounds close right after Open, at
        // whatever point the connecting has reached.
        if (round % 2 == 0) {
            ASSERT_TRUE(PumpUntil([&] { return connection.IsConnected(); }));
        }
        server.SendRaw("{\"_c\":\"late\"}\0"s);
        connection.Close();
        EXPECT_FALSE(connection.HasClient());
    }
    // Drops what the pumping in the rounds recorded. Whatever the drain adds after this would come
    // from a connection that is already closed.
    recorder.events.clear();
    engine::MainThread::Drain();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));
}

TEST_F(ServerConnectionTest, OpeningAgainEndsTheEarlierLoopWithoutANotice)
{
    OpenAndWait();
    connection.Open("127.0.0.1", server.Port());
    // The recorder is kept across both openings, so the second connect brings the count to two.
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count("connected") == 2; }));
    EXPECT_EQ(recorder.Count("closed"), 0u);
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 1; }));
}

// Waits, without draining the main thread's queue, until the receive thread has done its part.
template <typename Condition>
bool WaitWithoutDraining(Condition condition)
{
    // The steady clock is not moved by changes of the system time. After 20 seconds the wait gives
    // up, so a stuck receive thread fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

TEST_F(ServerConnectionTest, StopsReadingWhileTheMainThreadsQueueIsFull)
{
    OpenAndWait();
    std::string flood;
    for (int i = 0; i < 20000; ++i)
        flood += "{\"_c\":\"sy_1\"}\0"s;
    server.SendRaw(flood);
    ASSERT_TRUE(WaitWithoutDraining([&] { return connection.QueuedIncoming() >= ServerConnection::MaxQueuedMessages; }));
    // A read may complete at most one buffer's worth of messages past the cap.
    const size_t bound = ServerConnection::MaxQueuedMessages + ServerConnection::BufferSize / 3;
    // Samples for at least 40 ms (200 times 200 microseconds) to catch a reader that goes on past
    // the cap. Each message here takes 14 bytes with its zero, so the bound's division by 3 leaves
    // ample room.
    for (int check = 0; check < 200; ++check) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_LE(connection.QueuedIncoming(), bound);
    }
    // All 20000 messages and the connect notice: reading resumes once the queue empties, and
    // nothing is lost.
    ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() == 20001; }));
}

TEST_F(ServerConnectionTest, HandsTheMainThreadABoundedBatchPerDrain)
{
    OpenAndWait();
    std::string burst;
    for (int i = 0; i < 1000; ++i)
        burst += "{\"_c\":\"sy_1\"}\0"s;
    server.SendRaw(burst);
    // The whole burst must be queued before the single drain, or a small batch could just mean
    // that few messages had arrived.
    ASSERT_TRUE(WaitWithoutDraining([&] { return connection.QueuedIncoming() == 1000; }));
    engine::MainThread::Drain();
    // The 1 is the connect notice recorded by OpenAndWait.
    EXPECT_EQ(recorder.events.size(), 1 + ServerConnection::MessagesPerDrain);
    ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() == 1001; }));
}

TEST_F(ServerConnectionTest, ASendNeverWaitsAndABacklogPastTheCapBreaksTheConnection)
{
    engine::ConsoleCapture console;
    connection.SetMaxSendBacklogBytes(256 * 1024);
    OpenAndWait();
    // With the server not reading, the kernel's buffers fill up and further requests stay in the
    // connection's own backlog. At about 60 KiB each, four fit under the 256 KiB cap and a fifth
    // does not.
    server.PauseReading(true);
    const std::string request = "{\"_c\":\"tb_6\",\"text\":\"" + std::string(60 * 1024, 'a') + "\"}";
    std::string error;
    auto result = ServerConnection::SendResult::Queued;
    // The kernel's buffers may take a few megabytes before the backlog grows; no send waits for them.
    for (int sent = 0; sent < 2000 && result == ServerConnection::SendResult::Queued; ++sent)
        result = connection.Send(request, error);
    // A result still at Queued here means that 2000 requests, about 117 MiB, went in without
    // reaching the cap.
    ASSERT_EQ(result, ServerConnection::SendResult::Failed);
    EXPECT_NE(error.find("treated as broken"), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count("closed") == 1; }));
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "outgoing backlog is past its cap"));
    server.PauseReading(false);
}

}
}

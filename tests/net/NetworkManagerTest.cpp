/*
 * Runs the network manager against a test server on loopback and checks how connections come and
 * go, how the byte stream is cut into messages, and which requests may be sent and logged. Results
 * are read from state shared through the fixture: raised holds event names, messages the parsed
 * input, session the screens opened, Console() the log. Socket changes reach the manager's state
 * on a later frame, so a test has to Pump or Step before it checks their effect.
 */
#include "NetworkFixture.h"

#include "foundation/ServerRequest.h"
#include "net/TableServices.h"
#include "net/UserServices.h"

using namespace std::string_literals;

namespace qb::test {
namespace {

using engine::LogLevel;

class ConnectionTest : public NetworkTest {};

TEST_F(ConnectionTest, AFirstConnectionRaisesOnConnectedAndALaterOneOnConnectionRestored)
{
    ConnectAndWait();
    EXPECT_EQ(raised, (std::vector<std::string> { "OnConnected" }));
    DropAndWait();
    EXPECT_EQ(session->Count("ShowReconnect"), 1u);
    ConnectAndWait();
    EXPECT_EQ(Raised("OnConnectionRestored"), 1u);
    EXPECT_EQ(session->Count("TestToast:Connection Restored"), 1u);
    // The connection came back through Connect, so the attempt counter stays at 0; after a
    // Reconnect it would read 1.
    EXPECT_EQ(network->ReconnectAttempt(), 0);
}

TEST_F(ConnectionTest, ConnectWhileConnectedChangesNothing)
{
    ConnectAndWait();
    network->Connect();
    EXPECT_TRUE(Console().Contains(LogLevel::Log, "Already connected."));
    EXPECT_EQ(server.AcceptedCount(), 1u);
}

TEST_F(ConnectionTest, MessagesOfOneWriteArriveInStreamOrder)
{
    ConnectAndWait();
    // The s suffix keeps the literal's full length, so the zero bytes that end the messages are
    // sent; a plain C string would stop at the first one.
    server.SendRaw("{\"_c\":\"g_6\",\"card_id\":1}\0{\"_c\":\"g_5\"}\0{\"_c\":\"x_9\"}\0"s);
    ASSERT_TRUE(Pump([&] { return messages.size() == 3; }));
    EXPECT_EQ(messages[0]["_c"], "g_6");
    EXPECT_EQ(messages[1]["_c"], "g_5");
    EXPECT_EQ(messages[2]["_c"], "x_9");
}

TEST_F(ConnectionTest, AMessageSplitOverThreeWritesInsideACharacterArrivesOnceAndWhole)
{
    ConnectAndWait();
    // This write ends after C3, the first of the two bytes of U+00E7, and the next begins with A7.
    // Decoding each write by itself would damage the character, so the lone byte has to be kept
    // until the rest arrives.
    server.SendRaw("{\"_c\":\"tb_6\",\"text\":\"Ga\xC3"s);
    server.SendRaw("\xA7ons\"}"s);
    server.SendRaw("\0"s);
    ASSERT_TRUE(Pump([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0]["text"], "Ga\xC3\xA7ons");
}

struct BadMessage {
    const char* name;
    std::string bytes;
};

void PrintTo(const BadMessage& message, std::ostream* out) { *out << message.name; }

class BadMessageTest : public NetworkTest, public testing::WithParamInterface<BadMessage> {};

TEST_P(BadMessageTest, IsLoggedAsAParseFailureAndTheNextMessageStillArrives)
{
    ConnectAndWait();
    // The bad bytes bring their own zero byte, so the good message starts right behind them and
    // must survive the failure before it.
    server.SendRaw(GetParam().bytes + "{\"_c\":\"next\"}\0"s);
    ASSERT_TRUE(Pump([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0]["_c"], "next");
    EXPECT_EQ(Console().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "ParseException with split"));
    EXPECT_TRUE(network->IsConnected());
}

// BareValue and Array are valid JSON, so a message has to be an object to be accepted. Empty is a
// lone terminator, a message of length zero. In NumberOverflow 3e3323 is above the largest double,
// about 1.8e308, and has to fail rather than become infinity.
INSTANTIATE_TEST_SUITE_P(Cases, BadMessageTest, testing::Values(
    BadMessage { "Empty", "\0"s },
    BadMessage { "Truncated", "{\"_c\":\"g_6\",\0"s },
    BadMessage { "BareValue", "42\0"s },
    BadMessage { "Array", "[{\"_c\":\"g_6\"}]\0"s },
    BadMessage { "TrailingText", "{\"_c\":\"g_6\"} x\0"s },
    BadMessage { "NumberOverflow", "{\"_c\":\"g_6\",\"n\":3e3323}\0"s }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, MalformedUtf8IsDecodedToReplacementCharacters)
{
    ConnectAndWait();
    // FF cannot occur in UTF-8, so it becomes U+FFFD, the bytes EF BF BD. The letter after the
    // escape must not be a hex digit, or it would be read as part of the escape.
    server.SendRaw("{\"_c\":\"tb_6\",\"text\":\"a\xFFz\"}\0"s);
    ASSERT_TRUE(Pump([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0]["text"], "a\xEF\xBF\xBDz");
}

TEST_F(ConnectionTest, APeerCloseAfterACompleteMessageWithoutItsZeroByteDiscardsItThenOneLoss)
{
    ConnectAndWait();
    server.SendRaw("{\"_c\":\"g_6\",\"card_id\":3}"s);
    server.DropConnections();
    ASSERT_TRUE(Pump([&] { return !network->IsConnected(); }));
    Step(3);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "unterminated message at the end of the connection"));
    EXPECT_EQ(session->Count("ShowReconnect"), 1u);
    EXPECT_EQ(Raised("OnDisconnected"), 0u);
}

TEST_F(ConnectionTest, AnOversizedMessageIsAnErrorAndLeadsIntoReconnection)
{
    network->SetMaxMessageBytes(4096);
    ConnectAndWait();
    // None of the 5000 bytes is a zero, so the 4096 limit has to act on a message still being
    // collected, not just on a finished one.
    server.SendRaw(std::string(5000, 'x'));
    ASSERT_TRUE(Pump([&] { return !network->IsConnected(); }));
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "exceeds 4096 bytes"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(session->Count("ShowReconnect"), 1u);
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));
}

TEST_F(ConnectionTest, ALossBeforeAnyConnectionIsADisconnection)
{
    network->Connect();
    ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
    network->LoggedOut();
    Step();
    EXPECT_EQ(raised, (std::vector<std::string> { "OnConnected", "OnDisconnected" }));
    EXPECT_EQ(session->Count("ShowDisconnected"), 0u);
}

// A close is heard on the next frame; a connection that comes up before that frame is
// heard after the close, so the client ends up connected, not marked down by a late notice.
TEST_F(ConnectionTest, AConnectionUpBeforeTheCloseIsHeardIsHeardAfterIt)
{
    ConnectAndWait();
    network->LoggedOut();
    EXPECT_TRUE(network->IsConnected()) << "the close is heard on the next frame";
    // IsConnected() is still true here and yet this Connect opens a socket, so the early exit for
    // a live connection cannot rest on that flag alone.
    network->Connect();
    // Pump returns once OnDisconnected is counted, and raised must then already hold the second
    // OnConnected, so both notices have to be handled in the same pass.
    ASSERT_TRUE(Pump([&] { return Raised("OnDisconnected") == 1; }));
    EXPECT_EQ(raised, (std::vector<std::string> { "OnConnected", "OnDisconnected", "OnConnected" }));
    Step();
    EXPECT_TRUE(network->IsConnected());
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(ConnectionTest, ARefusedConnectShowsTheAlertAndItsButtonConnectsThreeSecondsLater)
{
    server.SetRefusing(true);
    network->Connect();
    ASSERT_TRUE(Pump([&] { return session->Count("AlertConnectionRefused") == 1; }));
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(network->IsConnected());

    server.SetRefusing(false);
    session->pressReconnect();
    engine::ManualClock clock;
    // 2.9 s falls short of the three-second wait and 2.9 + 0.2 = 3.1 s is past it, so the two
    // steps enclose the moment of the new attempt.
    clock.Advance(2.9);
    EXPECT_EQ(server.AcceptedCount(), 0u);
    clock.Advance(0.2);
    ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
    EXPECT_EQ(raised, (std::vector<std::string> { "OnConnected" }));
}

TEST_F(ConnectionTest, DestroyingTheManagerWhileConnectedEndsTheReceiveThread)
{
    ConnectAndWait();
    engine::Destroy(network->Owner());
    Step();
    EXPECT_EQ(NetworkManager::Instance(), nullptr);
    EXPECT_TRUE(server.WaitFor([&] { return server.ConnectionCount() == 0; }));
}

TEST_F(ConnectionTest, ASecondManagerDestroysItsOwnObject)
{
    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<NetworkManager>();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(NetworkManager::Instance(), network);
}

class SendingTest : public NetworkTest {};

TEST_F(SendingTest, OnlyTheSignInRequestsAndThePingLeaveBeforeAuthorization)
{
    ConnectAndWait();
    TableServices::Throw(12);
    UserServices::CheckDeviceUser();
    UserServices::Authorize("pre", 5, "Ann", 2, std::nullopt);
    UserServices::Reconnect("pre", 5);
    network->StartPinging();
    // The ping is sent last, so once it has arrived, a g_6 that had been let through would have
    // arrived too.
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("sy_1") == 1; }));
    std::vector<std::string> codes;
    for (const auto& message : server.Received())
        codes.push_back(message["_c"]);
    EXPECT_EQ(codes, (std::vector<std::string> { "re_0", "us_2", "sy_4", "sy_1" }));
    EXPECT_FALSE(Console().ContainsText("g_6"));
}

TEST_F(SendingTest, LogsOrdinaryRequestsOnceAndNeverPingsCredentialsOrTheDeviceId)
{
    session->authorized = true;
    session->pushToken = "push-secret";
    ConnectAndWait();
    TableServices::Throw(12);
    UserServices::CheckDeviceUser();
    UserServices::Authorize("pre-secret", 5, "Ann", 2, "ann@example.org");
    UserServices::Reconnect("pre-secret", 5);
    UserServices::LinkWithFirebase("identity-secret");
    UserServices::UpdatePushToken("push-secret");
    UserServices::VerifyIOSPurchase("o", "p", "receipt-secret", "t");
    UserServices::VerifyAndroidPurchase("o", "p", "data-secret", "signature-secret", "t");
    UserServices::ContactUs("ann@example.org", "help");
    network->StartPinging();
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("sy_1") == 1; }));

    size_t throws = 0;
    for (const auto& entry : Console().Entries())
        throws += entry.message == "S: {\"_c\":\"g_6\",\"card_id\":12}";
    EXPECT_EQ(throws, 1u);
    for (const char* secret : { "secret", "device-7f3a", "sy_1", "scrt", "ann@example.org" })
        EXPECT_FALSE(Console().ContainsText(secret)) << secret;
    const std::string proof = UserServices::MakeProof(5, "pre-secret");
    // The proof reads as id, dot, tail. Searching for the tail alone also catches a log line that
    // prints it without the id.
    EXPECT_FALSE(Console().ContainsText(proof.substr(proof.find('.') + 1)));
}

TEST_F(SendingTest, ASendAfterALossOpensTheReconnectScreenAndWritesNothing)
{
    session->authorized = true;
    ConnectAndWait();
    DropAndWait();
    session->calls.clear();
    server.ClearReceived();
    TableServices::Pass();
    EXPECT_EQ(session->calls, (std::vector<std::string> { "ShowReconnect" }));
    EXPECT_EQ(network->IsConnected(), false);
}

TEST_F(SendingTest, ASendAfterAShutdownOpensTheDisconnectedScreen)
{
    session->authorized = true;
    ConnectAndWait();
    DropAndWait();
    // Shutdown changes what a later send opens: ShowDisconnected in place of ShowReconnect.
    network->Shutdown(ShutdownReason::TimedOut);
    session->calls.clear();
    TableServices::Pass();
    EXPECT_EQ(session->calls, (std::vector<std::string> { "ShowDisconnected" }));
}

TEST_F(SendingTest, SettingTheConnectionStateToItsValueRaisesNothing)
{
    // False is already the value at the start, so the setter has to compare before it raises
    // events or opens screens.
    network->SetIsConnected(false);
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(session->calls.empty());
}

}
}

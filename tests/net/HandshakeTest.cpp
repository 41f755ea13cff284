/*
 * Plays the sign-in conversation between the client's UserServices and a development server,
 * message by message, and checks how the proof key setting is read. Each request is followed by a
 * wait for its reply code, and values from one reply feed the next request. The last test needs no
 * connection and works on environment variables alone.
 */
#include "NetworkFixture.h"

#include "net/UserServices.h"

#include <cstdlib>

namespace qb::test {
namespace {

class HandshakeTest : public NetworkTest {
protected:
    // Only messages arriving after the call count, so an older reply with the same code cannot
    // satisfy it; call it straight after sending, before pumping anything else. On a timeout it
    // records a failure and returns a null value.
    nlohmann::json Await(const std::string& code)
    {
        const size_t seen = messages.size();
        EXPECT_TRUE(Pump([&] {
            return std::any_of(messages.begin() + long(seen), messages.end(), [&](const auto& m) { return m["_c"] == code; });
        }));
        for (size_t i = seen; i < messages.size(); ++i)
            if (messages[i]["_c"] == code)
                return messages[i];
        return {};
    }
};

TEST_F(HandshakeTest, AGuestSignsInThenResumesTheSessionAfterALoss)
{
    ConnectAndWait();
    UserServices::CheckDeviceUser();
    const auto device = Await("re_0");
    ASSERT_EQ(device["result"], 0);
    UserServices::Authorize(device["a_key"], device["id"], device["username"], 2, std::nullopt);
    const auto authorized = Await("us_2");
    ASSERT_EQ(authorized["result"], 0);
    // The manager asks the fake session for these, so the test copies the sign-in result into it
    // before the connection drops.
    session->authorized = true;
    session->channelId = authorized["ch_id"];

    DropAndWait();
    network->Reconnect();
    ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
    UserServices::CheckDeviceUser();
    const auto again = Await("re_0");
    EXPECT_EQ(again["id"], device["id"]);
    UserServices::Reconnect(again["a_key"], again["id"]);
    EXPECT_EQ(Await("sy_4")["result"], 0);
}

TEST_F(HandshakeTest, AServerWithAnotherProofKeyRefusesTheAuthorization)
{
    devserver::DevServer other({ .proofKey = "00000000000000000000000000000000" });
    ASSERT_TRUE(other.Start());
    // The port changes before Connect, so the manager reaches this server and not the fixture's.
    network->SetPort(other.Port());
    network->Connect();
    ASSERT_TRUE(Pump([&] { return network->IsConnected(); }));
    UserServices::CheckDeviceUser();
    const auto device = Await("re_0");
    UserServices::Authorize(device["a_key"], device["id"], device["username"], 2, std::nullopt);
    EXPECT_EQ(Await("us_2")["result"], 1);
    // Disconnects while the local server still exists; it is destroyed when the test ends.
    network->Disconnect();
}

TEST(NetworkSettingsEnvironment, AMalformedProofKeyIsRefusedWithoutWritingItToTheLog)
{
    engine::ConsoleCapture console;
    ::setenv("QB_PROOF_KEY", "not-a-key-but-a-secret", 1);
    ::setenv("QB_MAX_MESSAGE_BYTES", "2048", 1);
    // The variables are unset right after this read so later tests do not inherit them. The bad
    // key falls back to the default without spoiling the valid size limit beside it.
    const auto settings = NetworkSettings::FromEnvironment();
    ::unsetenv("QB_PROOF_KEY");
    ::unsetenv("QB_MAX_MESSAGE_BYTES");
    EXPECT_EQ(settings.proofKey, NetworkSettings::DevelopmentProofKey);
    EXPECT_EQ(settings.maxMessageBytes, 2048u);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "QB_PROOF_KEY"));
    EXPECT_FALSE(console.ContainsText("secret"));
}

}
}

#include "SignInFixture.h"

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"
#include "protocol/AuthorizationProof.h"
#include "support/ScriptedPeer.h"
#include "support/UiInput.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using qb::ViewKey;
using qb::test::ScriptedPeer;
using qb::test::SignInIntegrationTest;
using Json = nlohmann::json;

class SignInFaultsTest : public SignInIntegrationTest {
protected:
    void RestartAgainst(uint16_t port)
    {
        StopClient();
        StartClient(port);
        console.Clear();
    }

    bool AlertShows(const std::string& title)
    {
        auto* alert = navigator->Find(ViewKey::Alert);
        if (!alert || !navigator->IsOpen(ViewKey::Alert))
            return false;
        const auto* extras = std::any_cast<qb::AlertExtras>(&alert->Extras());
        return extras && extras->Title == title;
    }

    size_t LoggedCount(const std::string& message) const
    {
        size_t count = 0;
        for (const auto& entry : console.Entries())
            if (entry.message == message)
                ++count;
        return count;
    }

    // Writes what the player sees to a PNG in the temporary folder, for a person to look at.
    static void SaveScreen(const std::string& name)
    {
        engine::Screen::SetSize(1920, 1080);
        engine::SdlRenderer renderer;
        if (!renderer.Ready())
            return;
        renderer.Draw(engine::UiTree::BuildDrawList());
        EXPECT_TRUE(renderer.SavePng(std::filesystem::temp_directory_path() / ("qb-" + name + ".png")));
    }

    // Taps the alert's button once it has finished appearing.
    bool PressRetry()
    {
        clock.Advance(1);
        return qb::test::Tap("Accept");
    }

    bool Resumed()
    {
        return network->IsConnected() && !network->IsReconnecting() && !navigator->IsOpen(ViewKey::Reconnect);
    }
};

// Peers that let the socket come up and then break the protocol. Each attempt used to
// reset the reconnect counter, so the client reconnected twice a second without end.
class HostilePeerTest : public SignInFaultsTest, public testing::WithParamInterface<ScriptedPeer::Script> {};

TEST_P(HostilePeerTest, AttemptsAreCountedUntilTheDisconnectedScreen)
{
    ScriptedPeer peer(GetParam(), qb::NetworkSettings::DefaultMaxMessageBytes + 4096);
    RestartAgainst(peer.Port());

    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Disconnected); }));
    if (GetParam() == ScriptedPeer::Script::CloseAtOnce)
        SaveScreen("reconnect-failed");
    EXPECT_TRUE(network->IsShutdown());
    EXPECT_EQ(network->LastShutdownReason(), qb::ShutdownReason::ReconnectFailed);
    EXPECT_EQ(LoggedCount("Reconnect attempt 1"), 1u);
    EXPECT_EQ(LoggedCount("Reconnect attempt 20"), 1u);
    // The first connection of the sign-in, then one per reconnect attempt.
    peer.Settle();
    EXPECT_LE(peer.Accepted(), size_t(1 + qb::NetworkManager::MaxReconnectAttempts));

    // Nothing connects behind the disconnected screen.
    const size_t accepted = peer.Accepted();
    clock.Advance(60);
    peer.Settle();
    EXPECT_EQ(peer.Accepted(), accepted);
    EXPECT_FALSE(qb::UserManager::Instance()->IsAuthorized);
}

INSTANTIATE_TEST_SUITE_P(Peers, HostilePeerTest,
    testing::Values(ScriptedPeer::Script::CloseAtOnce, ScriptedPeer::Script::NotTheProtocol, ScriptedPeer::Script::Oversized),
    [](const auto& info) {
        switch (info.param) {
        case ScriptedPeer::Script::CloseAtOnce: return "CloseAtOnce";
        case ScriptedPeer::Script::NotTheProtocol: return "NotTheProtocol";
        default: return "Oversized";
        }
    });

// Peers that keep the connection open and never answer the device check: the player used
// to see "Connecting" for good.
class SilentPeerTest : public SignInFaultsTest, public testing::WithParamInterface<ScriptedPeer::Script> {};

TEST_P(SilentPeerTest, TheDeviceCheckTimesOutIntoAnAlertWithARetry)
{
    ScriptedPeer peer(GetParam());
    RestartAgainst(peer.Port());

    ASSERT_TRUE(StepUntil([&] { return AlertShows("No answer from the server"); }));
    EXPECT_TRUE(console.ContainsText("No reply to re_0 within 8 s"));
    clock.Advance(1);
    SaveScreen("no-answer-alert");
    auto* accept = qb::test::FindObject("Accept");
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->GetComponentInChildren<engine::Text>(true)->GetText(), "Retry");
    peer.Settle();
    EXPECT_EQ(peer.Accepted(), 1u);
    clock.Step();
    EXPECT_FALSE(network->IsConnected());
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Reconnect));

    // Nothing happens until the player asks; "Retry" connects again.
    clock.Advance(30);
    peer.Settle();
    EXPECT_EQ(peer.Accepted(), 1u);
    ASSERT_TRUE(PressRetry());
    EXPECT_TRUE(StepUntil([&] { return peer.Accepted() == 2; }));
}

INSTANTIATE_TEST_SUITE_P(Peers, SilentPeerTest,
    testing::Values(ScriptedPeer::Script::Silent, ScriptedPeer::Script::GarbageMessages),
    [](const auto& info) { return info.param == ScriptedPeer::Script::Silent ? "Silent" : "GarbageMessages"; });

// The server holds back one sign-in reply; after the alert's retry the player signs in.
class UnansweredSignInTest : public SignInFaultsTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnansweredSignInTest, RetryAfterTheTimeoutSignsIn)
{
    server.SetReplyDelay(GetParam(), std::chrono::hours(1));
    ASSERT_TRUE(StepUntil([&] { return AlertShows("No answer from the server"); }));
    EXPECT_FALSE(qb::UserManager::Instance()->IsAuthorized);

    server.ClearScript();
    ASSERT_TRUE(PressRetry());
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(server.CountReceived("sy_4"), 0u);
    EXPECT_EQ(authorizedEvents, 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, UnansweredSignInTest, testing::Values("re_0", "us_2"));

// A server that goes silent after a reconnect used to leave the client marked connected
// with the session never resumed.
TEST_F(SignInFaultsTest, AnUnansweredResumeTimesOutAndTheRetryResumes)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    server.SetReplyDelay("sy_4", std::chrono::hours(1));
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return AlertShows("No answer from the server"); }));
    EXPECT_TRUE(console.ContainsText("No reply to sy_4 within 8 s"));
    EXPECT_FALSE(network->IsConnected());
    EXPECT_EQ(network->ReconnectAttempt(), 1);

    server.ClearScript();
    ASSERT_TRUE(PressRetry());
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("sy_4") == 2 && Resumed(); }));
    EXPECT_EQ(network->ReconnectAttempt(), 0);
    EXPECT_TRUE(qb::UserManager::Instance()->IsAuthorized);
    EXPECT_EQ(authorizedEvents, 1);
}

struct DropCase {
    const char* name;
    const char* code;
    devserver::DevServer::DropMoment moment;
    bool authorizedBeforeTheDrop;
};

// The connection drops once at one step of the sign-in; the client must end signed in,
// with one device check per connection and a resume only for an authorized session.
class DropDuringSignInTest : public SignInFaultsTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DropDuringSignInTest, EndsSignedIn)
{
    server.DropOnceOn(GetParam().code, GetParam().moment);
    auto settled = [&] {
        return SignedIn() && Resumed() && network->AwaitedReply().empty() && server.ConnectionCount() == 1
            && server.AcceptedCount() == 2;
    };
    ASSERT_TRUE(StepUntil(settled));
    clock.Advance(10); // any connect loop still running would show now
    EXPECT_TRUE(settled());

    EXPECT_FALSE(network->IsShutdown());
    EXPECT_EQ(server.CountReceived("re_0"), server.AcceptedCount());
    EXPECT_EQ(server.CountReceived("sy_4"), GetParam().authorizedBeforeTheDrop ? 1u : 0u);
    for (const auto& message : server.Received()) {
        if (message["_c"] == "sy_4") {
            EXPECT_FALSE(message.value("ch_id", "").empty());
        }
    }
    EXPECT_EQ(authorizedEvents, 1);
    EXPECT_FALSE(console.ContainsText("Authorization failed"));
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Alert));
}

using Moment = devserver::DevServer::DropMoment;
INSTANTIATE_TEST_SUITE_P(Steps, DropDuringSignInTest,
    testing::Values(DropCase { "OnDeviceCheck", "re_0", Moment::OnRequest, false },
        DropCase { "AfterDeviceCheckReply", "re_0", Moment::AfterReply, false },
        DropCase { "OnAuthorize", "us_2", Moment::OnRequest, false },
        DropCase { "AfterAuthorizeReply", "us_2", Moment::AfterReply, true }),
    [](const auto& info) { return info.param.name; });

// A blocking client of the development server standing for a second device.
class SecondDevice final {
public:
    explicit SecondDevice(uint16_t port)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SecondDevice() { ::close(_fd); }

    Json Ask(const Json& request)
    {
        const std::string bytes = request.dump() + std::string(1, '\0');
        if (!_connected || ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
            return nullptr;
        std::string reply;
        char c = 0;
        while (::recv(_fd, &c, 1, 0) == 1 && c != '\0')
            reply.push_back(c);
        return Json::parse(reply, nullptr, false);
    }

private:
    int _fd { -1 };
    bool _connected { false };
};

TEST_F(SignInFaultsTest, ASecondSignInOfTheSameDeviceEndsTheFirstWithTheOtherDeviceText)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    SecondDevice other(server.Port());
    const Json check = other.Ask({ { "_c", "re_0" }, { "device_id", *qb::UserManager::Instance()->DeviceId }, { "plat", 2 } });
    ASSERT_EQ(check.value("result", -1), 0);
    const int id = check["id"];
    const std::string key = check["a_key"];
    const Json authorized = other.Ask({ { "_c", "us_2" }, { "pl_id", id }, { "pre", key },
        { "scrt", qb::AuthorizationProof::Make(qb::NetworkSettings::DevelopmentProofKey, id, key) } });
    ASSERT_EQ(authorized.value("result", -1), 0);

    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Disconnected); }));
    EXPECT_EQ(network->LastShutdownReason(), qb::ShutdownReason::DuplicateSession);
    auto* disconnected = navigator->Find<qb::DisconnectedView>(ViewKey::Disconnected);
    ASSERT_NE(disconnected, nullptr);
    EXPECT_EQ(disconnected->textMessage->GetText(), qb::DisconnectedView::OtherDeviceText);
    clock.Advance(1);
    SaveScreen("duplicate-session");
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Reconnect));
    clock.Advance(30);
    EXPECT_EQ(server.CountReceived("sy_4"), 0u); // the older client does not take the session back
}

}

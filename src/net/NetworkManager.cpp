/*
 * Keeps the client's connection to the game server, sends requests over it and hands parsed
 * messages to listeners. Socket notices and a periodic check both end in SetIsConnected, which
 * turns a change of state into events and screens. Three flags steer it: _isConnected is the last
 * state announced, _isConnectedOnce tells a first connection from a restored one, and _isShutdown
 * says that recovery has ended. Handshake requests also start a reply timer, and Reconnect counts
 * attempts until Authorized or Reconnected clears the count.
 */
#include "net/NetworkManager.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/ServerRequest.h"
#include "protocol/ServerCommands.h"
#include "protocol/ServerMessage.h"
#include "net/AccountSession.h"
#include "net/ConnectionScreens.h"
#include "net/TableReset.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace qb {

namespace {

// Requests whose text carries a credential, token, proof, receipt or the device id:
// only their code reaches the log.
constexpr std::array<std::string_view, 9> WithheldCodes {
    ServerCommands::RegisterCheckDeviceUser, ServerCommands::UserAuthorize, ServerCommands::SysReconnect,
    ServerCommands::RegisterLinkFacebook, ServerCommands::RegisterLinkWithFirebase,
    ServerCommands::MobileUpdatePushToken, ServerCommands::IAPVerifyAndroidPurchase,
    ServerCommands::IAPVerifyIOSPurchase, ServerCommands::UserContactUs,
};

// The handshake requests whose reply the sign-in and the resume wait for.
constexpr std::array<std::string_view, 3> AwaitedCodes {
    ServerCommands::RegisterCheckDeviceUser, ServerCommands::UserAuthorize, ServerCommands::SysReconnect,
};

AccountSession& Account() { return AccountSessionSeam.Get(); }
ConnectionScreens& Screens() { return ConnectionScreensSeam.Get(); }

// A stream drops the trailing zeros that std::to_string keeps: 15.0 becomes "15", not "15.000000".
std::string SecondsText(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() = default;

void NetworkManager::Awake()
{
    Singleton<NetworkManager>::Awake();
    // A second instance leaves _registered false, so its Start, focus and destroy handlers do
    // nothing and the first one's connection is untouched.
    if (Instance() != this)
        return;
    _registered = true;
    _checkRoutine = engine::Routines::Start(
        [this](engine::CancellationToken token) { return CheckSocketConnectionStatus(token); }, "CheckSocketConnectionStatus");
}

void NetworkManager::Start()
{
    if (_registered)
        SetHost();
}

void NetworkManager::OnDestroy()
{
    if (!_registered)
        return;
    // Disconnect may start a close notice, so that routine is stopped after it. The routines
    // capture this object and must not outlive it.
    Disconnect();
    engine::Routines::Stop(_closeNoticeRoutine);
    engine::Routines::Stop(_checkRoutine);
    engine::Routines::Stop(_pingRoutine);
    engine::Routines::Stop(_refusedRetryRoutine);
    engine::Routines::Stop(_replyTimerRoutine);
    _connection.Close();
}

void NetworkManager::OnApplicationFocus(bool focused)
{
    // Checks at once on return to the app instead of waiting for the next periodic check.
    if (focused && _registered)
        CheckSocketConnection();
}

void NetworkManager::SetHost()
{
    switch (_hostEnvironment) {
    case HostEnvironment::Production: _host = _productionHost; break;
    case HostEnvironment::Staging: _host = _stagingAddress; break;
    case HostEnvironment::Localhost: _host = _localhostIpAddress; break;
    }
}

// Opens the socket unless it is already connected. Nothing here marks the connection up; Connected
// or the periodic check does that. A standard exception is logged and not passed on.
void NetworkManager::Connect()
{
    try {
        SetHost();
        engine::Debug::Log("⚡ Connecting to " + _host);
        if (IsSocketConnected()) {
            engine::Debug::Log("Already connected.");
            return;
        }
        engine::Debug::Log("Starting thread...");
        _connection.Open(_host, static_cast<uint16_t>(_port));
    } catch (const std::exception& error) {
        engine::Debug::Log(std::string("On client connect exception ") + error.what());
    }
}

void NetworkManager::Disconnect()
{
    // Comes before the early return, so no reply timer survives even when there is no client to
    // close.
    StopAwaitingReply();
    if (!_connection.HasClient())
        return;
    if (!IsSocketConnected())
        engine::Debug::Log("Socket connection is not connected yet!");
    _connection.Close();
    engine::Debug::Log("socketConnection closed");
    // The rest of the client hears of the close on the next frame, as it hears the receive
    // thread's notices; the engine's reset drops it with the run.
    engine::Routines::Stop(_closeNoticeRoutine);
    _closeNoticeRoutine = engine::Routines::Start(
        [this](engine::CancellationToken token) { return NoticeClose(token); }, "NoticeClose");
}

engine::Task<> NetworkManager::NoticeClose(engine::CancellationToken token)
{
    co_await engine::NextFrame(token);
    // Cleared before the state change, because a listener may call Disconnect and start a new
    // notice whose handle must be kept.
    _closeNoticeRoutine = {};
    SetIsConnected(false);
}

// A close still to be heard happened before this connection came up, so it is heard first.
void NetworkManager::HearPendingClose()
{
    if (!engine::Routines::IsRunning(_closeNoticeRoutine))
        return;
    engine::Routines::Stop(_closeNoticeRoutine);
    _closeNoticeRoutine = {};
    SetIsConnected(false);
}

// An unauthorized caller's request is dropped silently when onlyAuthorized is set.
void NetworkManager::SendRequest(const ServerRequest& request, bool onlyAuthorized, bool verbose)
{
    if (onlyAuthorized && !Account().IsAuthorized())
        return;
    SendToServer(request, verbose);
}

// Logs, sends and, for a handshake code, starts waiting for the reply. Pings are kept out of the
// log even when verbose.
void NetworkManager::SendToServer(const ServerRequest& request, bool verbose)
{
    const std::string code = request.Code();
    const std::string text = request.ToString();
    if (verbose && code != ServerCommands::SysPing) {
        if (std::find(WithheldCodes.begin(), WithheldCodes.end(), code) != WithheldCodes.end())
            engine::Debug::Log("S: " + code + " (its text carries credentials and is not logged)");
        else
            engine::Debug::Log("S: " + text);
    }
    // The request is dropped here, not queued, so it has to be sent again after the connection
    // returns. The player sees the reconnect screen if a session was up before, otherwise the loss
    // is final.
    if (!IsSocketConnected()) {
        if (!_isConnectedOnce || _isShutdown)
            ConnectionLost();
        else
            Screens().ShowReconnect();
        return;
    }
    std::string error;
    // A failed send returns before the timer starts, since no reply can be expected.
    if (_connection.Send(text, error) == ServerConnection::SendResult::Failed) {
        engine::Debug::LogError("Socket exception: " + error);
        return;
    }
    if (std::find(AwaitedCodes.begin(), AwaitedCodes.end(), code) != AwaitedCodes.end())
        AwaitReply(code);
}

// Acts on changes only, so a close reported by both the socket and the periodic check is announced
// once. The flag is set before any event, so a nested call sees the new state.
void NetworkManager::SetIsConnected(bool connected)
{
    if (connected == _isConnected)
        return;
    _isConnected = connected;
    if (!connected) {
        StopAwaitingReply();
        if (!_isConnectedOnce || _isShutdown)
            ConnectionLost();
        else
            Screens().ShowReconnect();
        return;
    }
    // The reconnect counter is not reset here but once the session is authorized or
    // resumed: a peer that accepts and then closes, or answers with something that is
    // not the protocol, must still use up the attempts.
    if (_isConnectedOnce)
        ConnectionRestored();
    else
        ConnectionSuccessful();
}

void NetworkManager::ConnectionSuccessful()
{
    // Both flags are set before the event, so a listener that sends and finds the socket gone gets
    // the reconnect screen, not the final one.
    _isClosedDueLogout = false;
    _isConnectedOnce = true;
    OnConnected.Raise();
}

void NetworkManager::ConnectionRestored()
{
    Screens().TestToast("Connection Restored");
    OnConnectionRestored.Raise();
}

// Listeners hear of a loss caused by a logout too; just the screen is withheld then.
void NetworkManager::ConnectionLost()
{
    OnDisconnected.Raise();
    if (!_isClosedDueLogout)
        Screens().ShowDisconnected();
}

void NetworkManager::Connected()
{
    // After a quick close and reopen _isConnected could still be true. SetIsConnected(true) would
    // then raise nothing, and the late notice would mark the new connection down.
    HearPendingClose();
    SetIsConnected(true);
}

void NetworkManager::MessageReceived(const std::string& text) { DispatchServerMessage(text); }

void NetworkManager::Closed() { SetIsConnected(false); }

void NetworkManager::Interrupted()
{
    engine::Debug::LogWarning("Connection interrupted.");
    SetIsConnected(false);
}

void NetworkManager::Refused()
{
    // The alert can outlast this object, so the callback checks the alive token before it touches
    // any member. Stopping the earlier routine leaves one pending retry however often the button
    // is pressed.
    Screens().AlertConnectionRefused([this, alive = AliveToken()] {
        if (alive.expired())
            return;
        engine::Routines::Stop(_refusedRetryRoutine);
        _refusedRetryRoutine = engine::Routines::Start(
            [this](engine::CancellationToken token) { return ConnectAfterRefusal(token); }, "ConnectAfterRefusal");
    });
    SetIsConnected(false);
}

engine::Task<> NetworkManager::ConnectAfterRefusal(engine::CancellationToken token)
{
    co_await engine::DelayRealtime(RefusedRetryDelay, token);
    // Calls Connect, not Reconnect, so this retry does not use up a reconnect attempt.
    Connect();
}

// Cleans and parses one message, then raises it to the listeners. With no listeners it is dropped
// unparsed, and so does not end a wait for a reply.
void NetworkManager::DispatchServerMessage(const std::string& serverMessage)
{
    if (OnReadMessage.ListenerCount() == 0)
        return;
    std::string text = serverMessage;
    std::erase(text, '\0');
    std::string failure;
    auto message = ParseServerMessage(text, NetworkSettings::Current().maxMessageDepth, failure);
    if (!message) {
        ReportUnreadable(failure);
        return;
    }
    NoteUnknownCode(*message);
    // A reply carries the same "_c" as its request. The timer stops before the listeners run,
    // because one of them may send the next handshake request and start a timer of its own.
    if (!_awaitedReply.empty()) {
        auto code = message->find("_c");
        if (code != message->end() && code->is_string() && code->get_ref<const std::string&>() == _awaitedReply)
            StopAwaitingReply();
    }
    OnReadMessage.Raise(*message);
}

void NetworkManager::ReportUnreadable(const std::string& failure)
{
    // An empty result means this report is held back. If 3 were held back before, the next line
    // logged ends with "and 3 more". The event below is raised for every unreadable message,
    // logged or not.
    if (auto heldBack = _unreadableReports.Report(engine::Time::RealTime())) {
        std::string line = "ParseException with split: " + failure;
        if (*heldBack > 0)
            line += " (and " + std::to_string(*heldBack) + " more unreadable messages since the last report)";
        engine::Debug::LogError(line);
    }
    OnUnreadableMessage.Raise();
}

// The client accepts and ignores a code it does not know; it says so once per code.
void NetworkManager::NoteUnknownCode(const nlohmann::json& message)
{
    // Limits the memory that made-up codes can take. Once 64 are remembered, further new codes are
    // ignored without a log line.
    constexpr size_t MaxRemembered = 64;
    const auto code = message.find("_c");
    if (code == message.end() || !code->is_string())
        return;
    const auto& name = code->get_ref<const std::string&>();
    if (std::find(ServerCommands::All.begin(), ServerCommands::All.end(), name) != ServerCommands::All.end())
        return;
    // The size is tested first, so a full set takes no more names. A failed insert means the code
    // was logged before.
    if (_unknownCodes.size() >= MaxRemembered || !_unknownCodes.insert(name).second)
        return;
    engine::Debug::LogWarning("Received the unknown action code \"" + name.substr(0, 32) + "\"; it is ignored");
}

// One reply is awaited at a time; a newer handshake request replaces the older one and starts the
// full timeout again.
void NetworkManager::AwaitReply(const std::string& code)
{
    StopAwaitingReply();
    _awaitedReply = code;
    _replyTimerRoutine = engine::Routines::Start(
        [this, code](engine::CancellationToken token) { return ReplyTimer(code, token); }, "ReplyTimer");
}

void NetworkManager::StopAwaitingReply()
{
    _awaitedReply.clear();
    engine::Routines::Stop(_replyTimerRoutine);
    _replyTimerRoutine = {};
}

// The code is taken by value because the coroutine goes on after its caller has returned, when a
// reference could dangle.
engine::Task<> NetworkManager::ReplyTimer(std::string code, engine::CancellationToken token)
{
    co_await engine::DelayRealtime(_replyTimeoutSeconds, token);
    ReplyTimedOut(code);
}

void NetworkManager::ReplyTimedOut(const std::string& code)
{
    // This runs inside the timer routine, so the handle is cleared, not stopped; a later
    // StopAwaitingReply then has no running routine to cut short.
    _awaitedReply.clear();
    _replyTimerRoutine = {};
    engine::Debug::LogError("No reply to " + code + " within " + SecondsText(_replyTimeoutSeconds)
        + " s; the connection is closed");
    if (Account().IsAuthorized()) {
        // A session to resume: the connection is marked down without a screen, and the
        // reconnect screen takes over when the player asks for it, still counting attempts.
        _connection.Close();
        // Set directly, because SetIsConnected(false) would open the reconnect screen at once. The
        // next periodic check finds the socket down as well and sees no change.
        _isConnected = false;
        Screens().AlertNoReply([] { Screens().ShowReconnect(); });
        return;
    }
    // Marks the close as a logout, so the disconnected screen does not open along with the alert.
    CloseForNewSignIn();
    Screens().AlertNoReply([] { Account().RestartSignIn(); });
}

void NetworkManager::StartPinging()
{
    // Ends an earlier loop first, so repeated calls do not double the pings.
    StopPinging();
    _pingRoutine = engine::Routines::Start([this](engine::CancellationToken token) { return SendPing(token); }, "SendPing");
}

void NetworkManager::StopPinging()
{
    engine::Routines::Stop(_pingRoutine);
    _pingRoutine = {};
}

engine::Task<> NetworkManager::SendPing(engine::CancellationToken token)
{
    while (true) {
        // The loop keeps running while the connection is down and just skips the ping, so pinging
        // resumes by itself afterwards.
        if (IsConnected())
            SendRequest(ServerRequest(ServerCommands::SysPing), false, true);
        co_await engine::Delay(PingInterval, token);
    }
}

engine::Task<> NetworkManager::CheckSocketConnectionStatus(engine::CancellationToken token)
{
    while (true) {
        CheckSocketConnection();
        co_await engine::Delay(CheckInterval, token);
    }
}

void NetworkManager::CheckSocketConnection()
{
    SetIsNetworkAvailable(engine::Application::InternetReachable());
    // After a shutdown the socket may still be open; it must not mark the session up again.
    if (_isShutdown && IsSocketConnected())
        return;
    // Catches a change that no socket notice reported; an unchanged state has no effect.
    SetIsConnected(IsSocketConnected());
}

void NetworkManager::SetIsNetworkAvailable(bool available)
{
    // The old value is kept so that the events fire on a change alone, after the flag already
    // holds the new value.
    const bool was = _isNetworkAvailable;
    _isNetworkAvailable = available;
    if (was && !available)
        OnNetworkLost.Raise();
    else if (!was && available)
        OnNetworkRestored.Raise();
}

// Makes one attempt per call; it does not loop. If MaxReconnectAttempts were 3, calls one to three
// would connect and the fourth would end recovery with ReconnectFailed.
void NetworkManager::Reconnect()
{
    if (IsSocketConnected()) {
        engine::Debug::LogWarning("Why is this reconnect coming?");
        return;
    }
    if (_isShutdown) {
        // Recovery has ended; only a restart starts it again.
        engine::Debug::LogWarning("Reconnect ignored: the connection has been shut down");
        return;
    }
    ++_reconnectAttempt;
    if (_reconnectAttempt <= MaxReconnectAttempts) {
        _isReconnecting = true;
        engine::Debug::Log("Reconnect attempt " + std::to_string(_reconnectAttempt));
        Connect();
        return;
    }
    // Read before the change so the loss is announced once. If the connection was marked up,
    // SetIsConnected reaches ConnectionLost through the shutdown flag; if it was down, that call
    // returns early and the block below does it.
    const bool wasMarkedUp = _isConnected;
    _lastShutdownReason = ShutdownReason::ReconnectFailed;
    _isShutdown = true;
    SetIsConnected(false);
    _reconnectAttempt = 0;
    _isReconnecting = false;
    if (!wasMarkedUp) {
        // The connection was already down behind the reconnect screen: leave it for
        // the disconnected state instead of retrying without end.
        Screens().HideReconnect();
        ConnectionLost();
    }
}

void NetworkManager::Reconnected()
{
    _reconnectAttempt = 0;
    _isReconnecting = false;
    // A resumed session is live again: later losses go to the reconnect screen.
    _isShutdown = false;
    SetIsConnected(true);
}

// Clears the attempt count but, unlike Reconnected, leaves the shutdown flag and the connected
// state alone.
void NetworkManager::Authorized()
{
    _reconnectAttempt = 0;
    _isReconnecting = false;
}

// Drops the connection and the attempt count but does not log the account out, so the sign-in can
// start afresh.
void NetworkManager::CloseForNewSignIn()
{
    StopAwaitingReply();
    _reconnectAttempt = 0;
    _isReconnecting = false;
    LoggedOut();
}

// The reason and the flag come before SetIsConnected, because the disconnected screen it may open
// reads both. The socket is not closed here; CheckSocketConnection keeps an open one from counting
// as connected.
void NetworkManager::Shutdown(ShutdownReason reason)
{
    _lastShutdownReason = reason;
    _isShutdown = true;
    SetIsConnected(false);
    _isReconnecting = false;
    _reconnectAttempt = 0;
}

// Clears the shutdown, the table and the account before the connection and the views, and raises
// its event last, so listeners find the reset done.
void NetworkManager::RestartApp(bool disconnect, bool restartViews)
{
    _isShutdown = false;
    TableResetSeam->ResetTableModel();
    Account().Logout(true);
    Account().SetSwitchedAccount();
    if (disconnect)
        LoggedOut();
    if (restartViews)
        Screens().RestartViews();
    OnAppRestarted.Raise();
}

// Leaves the table, the views and the shutdown flag as they are and raises no restart event.
void NetworkManager::RestartAppWithNewSession()
{
    Account().Logout(false);
    LoggedOut();
}

void NetworkManager::LoggedOut()
{
    // Set before Disconnect, whose notice on the next frame reads both flags: the loss is raised
    // without a screen. The next connection then counts as a first one and raises OnConnected.
    _isClosedDueLogout = true;
    _isConnectedOnce = false;
    Disconnect();
}

}

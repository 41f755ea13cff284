#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "foundation/StaticInstance.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "net/ConnectionTypes.h"
#include "protocol/NetworkSettings.h"
#include "protocol/RepeatLimiter.h"
#include "net/ServerConnection.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace qb {

class ServerRequest;

// The one connection to the game server: connects on a receive thread, delivers each
// received message to OnReadMessage on the main thread, writes requests, keeps the
// connection state the rest of the client sees, pings, watches the connection,
// reconnects, shuts down with a reason and restarts the session. A component of the
// "Systems" object; it never creates itself. It listens to its connection through a
// public base, so the receive path can also be driven without a socket (the fuzzer).
class NetworkManager final : public Singleton<NetworkManager>, public ServerConnection::Listener {
public:
    static constexpr int DefaultPort = 13425;
    static constexpr double PingInterval = 30;
    static constexpr double CheckInterval = 30;
    static constexpr double RefusedRetryDelay = 3;
    static constexpr int MaxReconnectAttempts = 20;

    static inline engine::Event<const nlohmann::json&> OnReadMessage;
    static inline engine::Event<> OnConnected;
    static inline engine::Event<> OnConnectionRestored;
    static inline engine::Event<> OnDisconnected;
    static inline engine::Event<> OnNetworkLost;
    static inline engine::Event<> OnNetworkRestored;
    static inline engine::Event<> OnAppRestarted;
    // A received message that could not be parsed, so no dispatcher could read it.
    static inline engine::Event<> OnUnreadableMessage;

    NetworkManager();
    ~NetworkManager() override;

    // Settings of the component; a change takes effect at the next Connect.
    HostEnvironment GetHostEnvironment() const { return _hostEnvironment; }
    void SetHostEnvironment(HostEnvironment environment) { _hostEnvironment = environment; }
    int Port() const { return _port; }
    void SetPort(int port) { _port = port; }
    void SetLocalhostIpAddress(std::string address) { _localhostIpAddress = std::move(address); }
    void SetStagingAddress(std::string address) { _stagingAddress = std::move(address); }
    void SetProductionHost(std::string host) { _productionHost = std::move(host); }
    void SetMaxMessageBytes(size_t bytes) { _connection.SetMaxMessageBytes(bytes); }
    void SetReplyTimeout(double seconds) { _replyTimeoutSeconds = seconds; }
    double ReplyTimeout() const { return _replyTimeoutSeconds; }
    const std::string& Host() const { return _host; }

    void Connect();
    void Disconnect();
    void SendRequest(const ServerRequest& request, bool onlyAuthorized = true, bool verbose = true);

    bool IsConnected() const { return _isConnected; }
    // Whether a client exists and its socket is up, as the receive thread last saw it.
    bool IsSocketConnected() const { return _connection.IsConnected(); }
    // A connect has been started and has neither succeeded nor failed yet.
    bool IsConnecting() const { return _connection.HasClient() && !_connection.IsConnected(); }
    size_t UnsentBytes() const { return _connection.UnsentBytes(); }
    void SetIsConnected(bool connected);

    // Ping, reconnection, shutdown and restart.
    void StartPinging();
    void StopPinging();
    void Reconnect();
    void Reconnected();
    // The first authorization of this session succeeded; a drop before it counted as recovery.
    void Authorized();
    // Ends a sign-in that cannot go on: the connection closes without a screen and the
    // next one counts as a first connection.
    void CloseForNewSignIn();
    void Shutdown(ShutdownReason reason);
    void RestartApp(bool disconnect = true, bool restartViews = true);
    void RestartAppWithNewSession();
    void LoggedOut();
    void CheckSocketConnection();

    bool IsNetworkAvailable() const { return _isNetworkAvailable; }
    void SetIsNetworkAvailable(bool available);
    // A connection has come up since the last requested close.
    bool IsConnectedOnce() const { return _isConnectedOnce; }
    // The handshake reply the connection waits for, empty when none.
    const std::string& AwaitedReply() const { return _awaitedReply; }
    bool IsReconnecting() const { return _isReconnecting; }
    void SetIsReconnecting(bool reconnecting) { _isReconnecting = reconnecting; }
    bool IsShutdown() const { return _isShutdown; }
    ShutdownReason LastShutdownReason() const { return _lastShutdownReason; }
    int ReconnectAttempt() const { return _reconnectAttempt; }
    bool IsPinging() const { return engine::Routines::IsRunning(_pingRoutine); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    // Notices of the receive thread, run from the main-thread queue.
    void Connected() override;
    void MessageReceived(const std::string& text) override;
    void Closed() override;
    void Refused() override;
    void Interrupted() override;

    void SetHost();
    void SendToServer(const ServerRequest& request, bool verbose);
    void DispatchServerMessage(const std::string& serverMessage);
    void ReportUnreadable(const std::string& failure);
    void NoteUnknownCode(const nlohmann::json& message);
    void ConnectionSuccessful();
    void ConnectionRestored();
    void ConnectionLost();
    engine::Task<> SendPing(engine::CancellationToken token);
    engine::Task<> CheckSocketConnectionStatus(engine::CancellationToken token);
    engine::Task<> ConnectAfterRefusal(engine::CancellationToken token);
    void AwaitReply(const std::string& code);
    void StopAwaitingReply();
    engine::Task<> ReplyTimer(std::string code, engine::CancellationToken token);
    void ReplyTimedOut(const std::string& code);

    HostEnvironment _hostEnvironment { HostEnvironment::Staging };
    int _port { DefaultPort };
    std::string _localhostIpAddress { "127.0.0.1" };
    std::string _stagingAddress { "staging.quillbrook.invalid" };
    std::string _productionHost { "game.quillbrook.invalid" };

    std::string _host;
    bool _isConnected { false };
    bool _isConnectedOnce { false };
    bool _isClosedDueLogout { false };
    bool _isNetworkAvailable { false };
    bool _isReconnecting { false };
    bool _isShutdown { false };
    ShutdownReason _lastShutdownReason { ShutdownReason::GENERIC_AUTH_PROBLEM };
    int _reconnectAttempt { 0 };
    bool _registered { false };
    engine::RoutineHandle _checkRoutine;
    engine::RoutineHandle _pingRoutine;
    engine::RoutineHandle _refusedRetryRoutine;
    RepeatLimiter _unreadableReports;
    std::set<std::string, std::less<>> _unknownCodes;
    engine::RoutineHandle _replyTimerRoutine;
    std::string _awaitedReply;
    double _replyTimeoutSeconds { NetworkSettings::Current().replyTimeoutSeconds };
    ServerConnection _connection { *this, NetworkSettings::Current().maxMessageBytes };
};

}

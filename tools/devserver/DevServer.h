#pragma once

#include "devserver/HandlerRegistry.h"
#include "devserver/ServerState.h"
#include "protocol/RepeatLimiter.h"

#include <nlohmann/json.hpp>

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

// A development game server on 127.0.0.1: zero-byte framed JSON over TCP, one
// poll loop on its own thread, handlers keyed by "_c". Tests start it in-process
// on a free port and script it (canned replies, delays, refusals, drops, raw bytes).
class DevServer final {
public:
    struct Options {
        uint16_t port { 0 }; // 0: any free port
        std::string proofKey;
        size_t maxMessageBytes { 1024 * 1024 };
        size_t maxMessageDepth { 64 }; // deeper requests are refused as malformed
        // A client whose unsent replies pass this is closed: it has stopped reading.
        size_t maxOutgoingBytes { 4 * 1024 * 1024 };
        // The record of received messages keeps this many of the latest.
        size_t maxRecorded { 10000 };
        // How long the listener rests after an accept fails (for example at the open-file limit).
        std::chrono::milliseconds acceptBackOff { 100 };
        bool verbose { false }; // log each request code to stderr
        // The device whose account may use the administrators' codes; none when empty.
        std::string adminDeviceId {};
    };

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds and starts the loop; false (with a message on stderr) when the port cannot be bound.
    bool Start();
    void Stop();
    uint16_t Port() const { return _port; }

    HandlerRegistry& Handlers() { return _handlers; }

    // Scripting. Each call takes effect on the loop before it returns.
    void SetCannedReply(const std::string& code, nlohmann::json reply);
    void SetReplyDelay(const std::string& code, std::chrono::milliseconds delay);
    void DropConnectionOn(const std::string& code);
    enum class DropMoment { OnRequest, AfterReply };
    // Drops the next connection that sends code, once: instead of answering, or after the reply.
    void DropOnceOn(const std::string& code, DropMoment moment);
    void SetRefusing(bool refusing);
    // The device whose account is the administrator's from now on; empty for none.
    void SetAdminDeviceId(const std::string& deviceId);
    void DropConnections();
    void SendRaw(const std::string& bytes); // one write to every connection
    // While paused the server reads nothing from its clients, like a peer that stops reading.
    void PauseReading(bool paused);
    void Push(const nlohmann::json& message);
    void ClearScript();

    // Faults in the middle of a game, each for the next request with that code only.
    // A lost request is read and forgotten; a lost reply is handled and its message of
    // that code is never sent (the bot's moves that follow it still are); a repeated
    // reply sends that message again after the rest; a held reply waits, whole, until
    // ReleaseHeld.
    void LoseNextRequest(const std::string& code);
    void LoseNextReply(const std::string& code);
    void RepeatNextReply(const std::string& code);
    void HoldNextReply(const std::string& code);
    void ReleaseHeld();

    // Observation, safe from any thread.
    size_t ConnectionCount() const;
    size_t AcceptedCount() const;
    std::vector<nlohmann::json> Received() const;
    // The texts of the received messages as they came, without their zero bytes.
    std::vector<std::string> ReceivedTexts() const;
    size_t CountReceived(std::string_view code) const;
    void ClearReceived();
    // Messages written to the newest connection.
    size_t SentToNewest() const;
    // Returns once the loop has handled every byte that had reached it when called.
    void Settle();
    // Waits (bounded) until the condition holds; re-checked on every change the loop makes.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // Runs work under the server's lock, e.g. to read or change the accounts.
    void WithState(const std::function<void(ServerState&)>& work);

private:
    struct Client;
    enum class Fault { LoseRequest, LoseReply, RepeatReply, HoldReply };

    bool TakeFault(Fault fault, const std::string& code);
    void ApplyReplyFaults(const std::string& code, HandlerContext& context, Client& client, std::string& bytes);
    bool AnyClientReadable() const;
    void Note(uint64_t connectionId, std::string_view what) const;
    void NoteSignIn(const Session& session);

    struct Scheduled {
        std::chrono::steady_clock::time_point due;
        uint64_t connectionId;
        std::string bytes;
        bool dropAfter;
    };

    void Run();
    std::vector<pollfd> PollSet(std::vector<uint64_t>& ids, bool& pollsListener) const;
    void Record(const nlohmann::json& request, std::string_view text);
    void RunOnLoop(std::function<void()> work);
    bool OpenListener();
    void CloseListener();
    void AcceptClients();
    void ReadClient(Client& client);
    void HandleMessage(Client& client, std::string_view text);
    void ReportMalformed(size_t size, const std::string& failure);
    // Queues the bytes for the client and writes what its socket takes now.
    void WriteAll(Client& client, std::string_view bytes);
    void Flush(Client& client);
    void CloseClient(uint64_t connectionId);
    void EndOtherSessions(const Client& holder);
    void PushToProfiles(const std::vector<std::pair<int, nlohmann::json>>& pushes);
    void SendDue();
    int PollTimeoutMs() const;
    void Wake();
    void Changed();

    Options _options;
    HandlerRegistry _handlers;
    ServerState _state;
    uint16_t _port { 0 };
    int _listener { -1 };
    int _wake { -1 };
    bool _stopping { false };
    std::thread _loop;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::map<uint64_t, std::unique_ptr<Client>> _clients;
    uint64_t _nextConnectionId { 1 };
    size_t _accepted { 0 };
    std::vector<std::function<void()>> _work;
    uint64_t _workDone { 0 };
    uint64_t _workPosted { 0 };
    uint64_t _generation { 0 };
    std::vector<Scheduled> _scheduled;
    std::deque<nlohmann::json> _received;
    std::deque<std::string> _receivedTexts;
    bool _readingPaused { false };
    std::chrono::steady_clock::time_point _acceptResumes {};
    qb::RepeatLimiter _acceptFailureReports;
    std::map<std::string, nlohmann::json, std::less<>> _canned;
    std::map<std::string, std::chrono::milliseconds, std::less<>> _delays;
    std::map<std::string, bool, std::less<>> _dropOn;
    std::multimap<Fault, std::string> _faults;
    std::vector<Scheduled> _held;
    qb::RepeatLimiter _malformedReports;
    std::map<std::string, DropMoment, std::less<>> _dropOnce;
};

}

#pragma once

#include "devserver/HandlerRegistry.h"
#include "devserver/ServerState.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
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
        bool verbose { false }; // log each request code to stderr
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
    void SetRefusing(bool refusing);
    void DropConnections();
    void SendRaw(const std::string& bytes); // one write to every connection
    void Push(const nlohmann::json& message);
    void ClearScript();

    // Observation, safe from any thread.
    size_t ConnectionCount() const;
    size_t AcceptedCount() const;
    std::vector<nlohmann::json> Received() const;
    // The texts of the received messages as they came, without their zero bytes.
    std::vector<std::string> ReceivedTexts() const;
    size_t CountReceived(std::string_view code) const;
    void ClearReceived();
    // Waits (bounded) until the condition holds; re-checked on every change the loop makes.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    // Runs work under the server's lock, e.g. to read or change the accounts.
    void WithState(const std::function<void(ServerState&)>& work);

private:
    struct Client;
    struct Scheduled {
        std::chrono::steady_clock::time_point due;
        uint64_t connectionId;
        std::string bytes;
        bool dropAfter;
    };

    void Run();
    void RunOnLoop(std::function<void()> work);
    bool OpenListener();
    void CloseListener();
    void AcceptClients();
    void ReadClient(Client& client);
    void HandleMessage(Client& client, std::string_view text);
    void WriteAll(Client& client, std::string_view bytes);
    void CloseClient(uint64_t connectionId);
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
    std::vector<nlohmann::json> _received;
    std::vector<std::string> _receivedTexts;
    std::map<std::string, nlohmann::json, std::less<>> _canned;
    std::map<std::string, std::chrono::milliseconds, std::less<>> _delays;
    std::map<std::string, bool, std::less<>> _dropOn;
};

}

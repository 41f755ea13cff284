#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qb::test {

// A hostile server on a free loopback port: it accepts every connection and then plays
// one script, the same for each. Used to check that the client gives up in bounded time
// instead of looping or waiting without end.
class ScriptedPeer final {
public:
    enum class Script {
        CloseAtOnce,      // accepts and closes
        NotTheProtocol,   // answers with text that is not the protocol, then closes
        Oversized,        // sends an unterminated message larger than the client's cap
        Silent,           // accepts, reads and never answers
        GarbageMessages,  // answers with zero-terminated texts that are not JSON, stays open
    };

    explicit ScriptedPeer(Script script, size_t oversizedBytes = 0);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    uint16_t Port() const { return _port; }
    size_t Accepted() const { return _accepted; }
    // Returns once the peer has accepted every connection already waiting on its port: a
    // client's connect completes before the peer's thread gets round to accepting it.
    void Settle();

private:
    void Run();
    void AcceptWaiting();
    void AnswerSettle();
    void Play(int fd);

    Script _script;
    size_t _oversizedBytes;
    int _listener { -1 };
    int _wake { -1 };
    int _settle { -1 };
    std::mutex _settleMutex;
    std::condition_variable _settled;
    uint64_t _settleAsked { 0 };
    uint64_t _settleAnswered { 0 };
    uint16_t _port { 0 };
    std::atomic<size_t> _accepted { 0 };
    std::vector<int> _open; // peer thread only
    std::thread _thread;
};

}

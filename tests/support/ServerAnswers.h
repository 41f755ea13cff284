#pragma once

// Holds a client run's clock, between its frames, until an in-process development server
// has answered what the client wrote. Without it the clock runs on at many frames a
// millisecond while a server thread waits for a processor on a busy machine, and the
// client's own timers (the turn's, a screen's wait for its data) overtake answers that
// are already on their way. For test programs that link the server.
#include "devserver/DevServer.h"
#include "engine/Event.h"
#include "engine/MainThread.h"
#include "net/NetworkManager.h"
#include "support/ClientRun.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <thread>

namespace qb::test {

class ServerAnswers {
public:
    ServerAnswers(ClientRun& run, devserver::DevServer& server) : _run(run), _server(server)
    {
        _run.serverAnswers = [this] { return Await(); };
    }
    ~ServerAnswers() { _run.serverAnswers = nullptr; }
    ServerAnswers(const ServerAnswers&) = delete;
    ServerAnswers& operator=(const ServerAnswers&) = delete;

    // Call in the run's beforeStart: counts what the client hears from its start on.
    void CountFromStart()
    {
        _heard = 0;
        _events.Reset();
        _events += NetworkManager::OnReadMessage.Subscribe([this](const nlohmann::json&) { ++_heard; });
        _events += NetworkManager::OnUnreadableMessage.Subscribe([this] { ++_heard; });
        _events += NetworkManager::OnConnected.Subscribe([this] { _heard = 0; });
        _events += NetworkManager::OnConnectionRestored.Subscribe([this] { _heard = 0; });
    }

    // Starts a fresh client on a returning device (see ClientRun::MarkReturningDevice),
    // pointed at the server and counting what it hears.
    void StartReturningClient(const std::filesystem::path& preferences)
    {
        _run.beforeStart = [this] {
            ClientRun::MarkReturningDevice();
            CountFromStart();
        };
        _run.Start(_server.Port(), preferences);
    }

    void Stop() { _events.Reset(); }

private:
    // Once the server has handled every byte the client wrote, waits for what it has sent
    // on the newest connection that the client has not yet handled; true when something
    // has arrived to be handled before the clock moves.
    bool Await()
    {
        const auto deadline = std::chrono::steady_clock::now() + ClientRun::ServerGrace;
        auto* network = _run.Network();
        while (network && network->UnsentBytes() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        _server.Settle();
        // With another client on the server (a second guest), the counts are not comparable.
        if (_server.ConnectionCount() != 1)
            return false;
        const size_t sent = _server.SentToNewest();
        if (_heard >= sent)
            return false;
        if (engine::MainThread::WaitForWork(deadline))
            return true;
        // What the client will never hear (a connection it has left, a frame it drops):
        // the count starts again from here and the clock goes on.
        _heard = sent;
        return false;
    }

    ClientRun& _run;
    devserver::DevServer& _server;
    engine::SubscriptionSet _events;
    size_t _heard { 0 };
};

}

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace qb {

// One TCP client and the I/O thread that serves it. The thread connects, reads
// 8192-byte chunks, cuts them into messages at zero bytes, decodes each as UTF-8
// and queues it, in order, for the main thread; it also writes the queued
// outgoing messages whenever the socket can take them. It never parses or raises
// events. Opening, closing and queueing a send run on the main thread and never
// wait on the socket.
//
// Both directions are bounded: while the main thread has MaxQueuedMessages (or
// MaxQueuedBytes) waiting, the thread stops reading the socket, and the main
// thread takes at most MessagesPerDrain of them per frame; an outgoing backlog
// past the cap counts as a broken connection.
class ServerConnection final {
public:
    static constexpr size_t BufferSize = 8192;
    static constexpr size_t MaxQueuedMessages = 1024;
    static constexpr size_t MaxQueuedBytes = 8 * 1024 * 1024;
    static constexpr size_t MessagesPerDrain = 128;
    static constexpr size_t DefaultMaxSendBacklogBytes = 4 * 1024 * 1024;

    // Called on the main thread, from the main-thread queue, in stream order.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void Connected() = 0;
        virtual void MessageReceived(const std::string& text) = 0;
        // The server closed the connection, a read or write failed, a message outgrew
        // the cap or the outgoing backlog did.
        virtual void Closed() = 0;
        virtual void Refused() = 0;
        virtual void Interrupted() = 0;
    };

    ServerConnection(Listener& listener, size_t maxMessageBytes) : _listener(listener), _maxMessageBytes(maxMessageBytes) {}
    ~ServerConnection() { Close(); }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Ends any earlier loop without a notice, then connects on a new I/O thread.
    void Open(const std::string& host, uint16_t port);
    // Ends the loop and releases the socket; what is still queued for the server is
    // written if the socket takes it at once. The listener hears nothing more.
    void Close();

    // A client exists: a connect is under way or the connection is up.
    bool HasClient() const;
    // The connection is up and not yet closed by either side.
    bool IsConnected() const;

    enum class SendResult { Queued, NotConnected, Failed };
    // Queues the text and one zero byte for the I/O thread. Failed (with the reason in
    // error) when the backlog is past its cap: the connection is then broken off.
    SendResult Send(std::string_view text, std::string& error);

    // Received messages waiting for the main thread.
    size_t QueuedIncoming() const;
    // Bytes of queued messages the I/O thread has not yet handed to the socket.
    size_t UnsentBytes() const;

    void SetMaxMessageBytes(size_t bytes) { _maxMessageBytes = bytes; }
    void SetMaxSendBacklogBytes(size_t bytes) { _maxSendBacklogBytes = bytes; }

private:
    struct Loop;
    static void Run(std::shared_ptr<Loop> loop);
    static void Serve(const std::shared_ptr<Loop>& loop);
    // Runs work on the main thread unless the loop has been closed by then.
    static void PostToOwner(const std::shared_ptr<Loop>& loop, std::function<void(ServerConnection&)> work);
    // The loop's last notice, after every queued message: it ended by itself.
    static void PostFinal(const std::shared_ptr<Loop>& loop, void (Listener::*notice)());
    static void ScheduleDrain(const std::shared_ptr<Loop>& loop);
    void DrainIncoming(const std::shared_ptr<Loop>& loop);
    void Reap();

    Listener& _listener;
    size_t _maxMessageBytes;
    size_t _maxSendBacklogBytes { DefaultMaxSendBacklogBytes };
    std::shared_ptr<Loop> _loop;
    std::thread _thread;
};

}

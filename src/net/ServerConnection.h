#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace qb {

// One TCP client and the receive thread that reads it. The thread connects, reads
// 8192-byte chunks, cuts them into messages at zero bytes, decodes each as UTF-8
// and posts it, in order, to the main-thread queue; it never parses or raises
// events. Everything else (opening, closing, writing) runs on the main thread.
// Closing wakes the thread, shuts the socket down and joins it, so no notice of a
// closed loop ever reaches the listener.
class ServerConnection final {
public:
    static constexpr size_t BufferSize = 8192;

    // Called on the main thread, from the main-thread queue.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void Connected() = 0;
        virtual void MessageReceived(const std::string& text) = 0;
        // The server closed the connection, a read failed or a message outgrew the cap.
        virtual void Closed() = 0;
        virtual void Refused() = 0;
        virtual void Interrupted() = 0;
    };

    ServerConnection(Listener& listener, size_t maxMessageBytes) : _listener(listener), _maxMessageBytes(maxMessageBytes) {}
    ~ServerConnection() { Close(); }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Ends any earlier loop without a notice, then connects on a new receive thread.
    void Open(const std::string& host, uint16_t port);
    // Ends the loop and releases the socket; the listener hears nothing more from it.
    void Close();

    // A client exists: a connect is under way or the connection is up.
    bool HasClient() const;
    // The connection is up and not yet closed by either side.
    bool IsConnected() const;

    enum class SendResult { Sent, NotConnected, Failed };
    // Writes the text and one zero byte; error receives the failure's text.
    SendResult Send(std::string_view text, std::string& error);

    void SetMaxMessageBytes(size_t bytes) { _maxMessageBytes = bytes; }

private:
    struct Loop;
    static void Run(std::shared_ptr<Loop> loop);
    static void Receive(const std::shared_ptr<Loop>& loop);
    // Runs work on the main thread unless the loop has been closed by then.
    static void PostToOwner(const std::shared_ptr<Loop>& loop, std::function<void(ServerConnection&)> work);
    // The loop's last notice: it ended by itself, so its thread is finishing.
    static void PostFinal(const std::shared_ptr<Loop>& loop, void (Listener::*notice)());
    void Reap();

    Listener& _listener;
    size_t _maxMessageBytes;
    std::shared_ptr<Loop> _loop;
    std::thread _thread;
};

}

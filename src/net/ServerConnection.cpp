#include "net/ServerConnection.h"

#include "engine/Debug.h"
#include "engine/MainThread.h"
#include "protocol/MessageFramer.h"
#include "foundation/Utf8.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace qb {

namespace {

constexpr int WriteTimeoutMs = 5000;

bool Resolve(const std::string& host, uint16_t port, sockaddr_in& address)
{
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1)
        return true;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

}

struct ServerConnection::Loop {
    ~Loop()
    {
        if (fd >= 0)
            ::close(fd);
        if (wake >= 0)
            ::close(wake);
    }

    // Main thread only: no notice is delivered after this, and every wait of the thread ends.
    void Stop()
    {
        stopped = true;
        const uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake, &one, sizeof one);
        ::shutdown(fd, SHUT_RDWR);
    }

    // Waits until the socket is ready for events or the loop is stopped; false when stopped.
    bool WaitFor(short events)
    {
        pollfd fds[2] = { { fd, events, 0 }, { wake, POLLIN, 0 } };
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {}
        return !stopped && !(fds[1].revents & POLLIN);
    }

    ServerConnection* owner { nullptr };
    std::string host;
    uint16_t port { 0 };
    size_t maxMessageBytes { 0 };
    int fd { -1 };
    int wake { -1 };
    std::atomic<bool> stopped { false };
    std::atomic<bool> connected { false };
    std::atomic<bool> finished { false };
};

void ServerConnection::Open(const std::string& host, uint16_t port)
{
    Close();
    auto loop = std::make_shared<Loop>();
    loop->owner = this;
    loop->host = host;
    loop->port = port;
    loop->maxMessageBytes = _maxMessageBytes;
    loop->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    loop->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (loop->fd < 0 || loop->wake < 0)
        throw std::runtime_error(std::string("cannot create a socket: ") + std::strerror(errno));
    int noDelay = 1;
    ::setsockopt(loop->fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    _loop = loop;
    _thread = std::thread(&ServerConnection::Run, std::move(loop));
}

void ServerConnection::Close()
{
    if (_loop)
        _loop->Stop();
    Reap();
}

void ServerConnection::Reap()
{
    if (_thread.joinable())
        _thread.join();
    _loop.reset();
}

bool ServerConnection::HasClient() const { return _loop && !_loop->finished; }

bool ServerConnection::IsConnected() const { return _loop && _loop->connected && !_loop->finished; }

ServerConnection::SendResult ServerConnection::Send(std::string_view text, std::string& error)
{
    if (!IsConnected())
        return SendResult::NotConnected;
    std::string bytes;
    bytes.reserve(text.size() + 1);
    bytes.append(text).push_back(MessageFramer::TerminateCharacter);
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const ssize_t sent = ::send(_loop->fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            rest.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fd { _loop->fd, POLLOUT, 0 };
            if (::poll(&fd, 1, WriteTimeoutMs) > 0)
                continue;
            error = "write timed out";
            return SendResult::Failed;
        }
        error = std::strerror(errno);
        return SendResult::Failed;
    }
    return SendResult::Sent;
}

void ServerConnection::PostToOwner(const std::shared_ptr<Loop>& loop, std::function<void(ServerConnection&)> work)
{
    engine::MainThread::Post([loop, work = std::move(work)] {
        if (!loop->stopped)
            work(*loop->owner);
    });
}

void ServerConnection::PostFinal(const std::shared_ptr<Loop>& loop, void (Listener::*notice)())
{
    loop->connected = false;
    loop->finished = true;
    PostToOwner(loop, [notice](ServerConnection& connection) {
        connection.Reap();
        (connection._listener.*notice)();
    });
}

void ServerConnection::Run(std::shared_ptr<Loop> loop)
{
    sockaddr_in address {};
    if (!Resolve(loop->host, loop->port, address)) {
        engine::Debug::LogWarning("Cannot resolve the server's host " + loop->host);
        PostFinal(loop, &Listener::Interrupted);
        return;
    }
    int failure = 0;
    if (::connect(loop->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        failure = errno;
        if (failure == EINPROGRESS) {
            if (!loop->WaitFor(POLLOUT))
                return;
            socklen_t length = sizeof failure;
            ::getsockopt(loop->fd, SOL_SOCKET, SO_ERROR, &failure, &length);
        }
    }
    if (loop->stopped)
        return;
    if (failure != 0) {
        engine::Debug::LogWarning(std::string("Connect failed: ") + std::strerror(failure));
        PostFinal(loop, failure == ECONNREFUSED ? &Listener::Refused : &Listener::Interrupted);
        return;
    }
    loop->connected = true;
    engine::Debug::Log("Connected...");
    PostToOwner(loop, [](ServerConnection& connection) { connection._listener.Connected(); });
    Receive(loop);
}

void ServerConnection::Receive(const std::shared_ptr<Loop>& loop)
{
    MessageFramer framer(loop->maxMessageBytes);
    std::vector<char> buffer(BufferSize);
    auto post = [&](std::string_view bytes) {
        PostToOwner(loop, [text = DecodeUtf8(bytes)](ServerConnection& connection) {
            connection._listener.MessageReceived(text);
        });
    };
    while (true) {
        if (!loop->WaitFor(POLLIN))
            return;
        const ssize_t count = ::recv(loop->fd, buffer.data(), buffer.size(), 0);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (count < 0) {
            engine::Debug::Log(std::string("IOException: ") + std::strerror(errno));
            break;
        }
        if (count == 0)
            break;
        if (framer.Feed(std::string_view(buffer.data(), static_cast<size_t>(count)), post) == MessageFramer::Status::Oversized) {
            engine::Debug::LogError("Incoming message exceeds " + std::to_string(loop->maxMessageBytes)
                + " bytes; the connection is treated as broken");
            break;
        }
    }
    if (loop->stopped)
        return;
    engine::Debug::Log("TCP Client is not connected!");
    ::shutdown(loop->fd, SHUT_RDWR);
    loop->connected = false;
    if (framer.HasRemainder())
        post(framer.TakeRemainder());
    PostFinal(loop, &Listener::Closed);
}

}

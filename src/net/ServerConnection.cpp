/*
 * Runs one TCP connection on its own thread and hands what it receives to a listener on the main
 * thread. Open creates a Loop, the state both threads share, and starts Run, which resolves,
 * connects and enters Serve. Received messages and state notices go through one queue in the Loop,
 * which DrainIncoming empties on the main thread; Send fills an outgoing buffer that the thread
 * writes. An eventfd wakes the thread for new output, freed queue space or a stop. Close stops the
 * Loop before joining, after which its queued work delivers nothing.
 */
#include "net/ServerConnection.h"

#include "engine/Debug.h"
#include "engine/MainThread.h"
#include "foundation/Utf8.h"
#include "protocol/MessageFramer.h"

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
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace qb {

namespace {

// Gives an IPv4 address only. A numeric host is parsed directly; a name goes through getaddrinfo,
// which can block, so this runs on the connection's thread. The first address found is used.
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

int PollRetrying(pollfd* fds, nfds_t count)
{
    int ready;
    while ((ready = ::poll(fds, count, -1)) < 0 && errno == EINTR) {}
    return ready;
}

}

// Shared ownership keeps this alive until the thread, the connection and work posted to the main
// thread have all let go, so the descriptors cannot be closed while one of them still uses the
// Loop.
struct ServerConnection::Loop {
    // A received message, or a notice of the connection's state when notice is set.
    struct Incoming {
        std::string text;
        void (Listener::*notice)() { nullptr };
        // Marks the last item of a connection; DrainIncoming joins the thread before delivering
        // it.
        bool final { false };
    };

    ~Loop()
    {
        if (fd >= 0)
            ::close(fd);
        if (wake >= 0)
            ::close(wake);
    }

    void Wake()
    {
        const uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake, &one, sizeof one);
    }

    // Main thread only: no notice is delivered after this, and every wait of the thread ends.
    void Stop()
    {
        stopped = true;
        Wake();
    }

    // Waits until the socket is ready for events or the loop is stopped; false when stopped.
    bool WaitFor(short events)
    {
        pollfd fds[2] = { { fd, events, 0 }, { wake, POLLIN, 0 } };
        PollRetrying(fds, 2);
        return !stopped;
    }

    // The caller must hold the lock. The limits are tested before reading, not when pushing, so
    // the queue can pass them by the messages that one receive completes.
    bool IncomingFullLocked() const { return incoming.size() >= MaxQueuedMessages || incomingBytes >= MaxQueuedBytes; }

    // Queues for the main thread; true when a drain must be scheduled.
    bool PushIncoming(Incoming item)
    {
        std::lock_guard guard(lock);
        incomingBytes += item.text.size();
        incoming.push_back(std::move(item));
        // Three pushes before a drain give true, false, false: a single drain is scheduled, and it
        // clears the flag once it finds the queue empty.
        return !std::exchange(drainScheduled, true);
    }

    // Writes what the socket takes now; false when the connection failed.
    bool WriteAvailable(std::string& error)
    {
        while (true) {
            // The swap takes everything queued so far under a short lock, and sending then goes on
            // without it. If 60 of 100 bytes go out, written becomes 60 and the next send starts
            // there; new output waits in outgoing, so the order holds.
            if (writing.size() == written) {
                std::lock_guard guard(lock);
                writing.clear();
                written = 0;
                std::swap(writing, outgoing);
                if (writing.empty())
                    return true;
            }
            // MSG_NOSIGNAL makes a closed peer come back as an error instead of raising SIGPIPE,
            // which would end the process by default.
            const ssize_t sent = ::send(fd, writing.data() + written, writing.size() - written, MSG_NOSIGNAL);
            if (sent > 0) {
                written += static_cast<size_t>(sent);
                backlogBytes -= static_cast<size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            // The socket's buffer is full, which is no failure: the rest stays in writing, and
            // Serve polls for POLLOUT while any of it remains.
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            error = std::strerror(errno);
            return false;
        }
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
    std::atomic<bool> backlogOverflow { false };
    std::atomic<size_t> backlogBytes { 0 };

    std::mutex lock; // guards incoming, incomingBytes, drainScheduled and outgoing; never held across I/O
    std::deque<Incoming> incoming;
    size_t incomingBytes { 0 };
    bool drainScheduled { false };
    std::string outgoing;
    // The I/O thread's own: the bytes being written and how many of them went out.
    std::string writing;
    size_t written { 0 };
};

void ServerConnection::Open(const std::string& host, uint16_t port)
{
    // The old thread must be joined before _thread is assigned below, since assigning over a
    // joinable std::thread terminates the process.
    Close();
    auto loop = std::make_shared<Loop>();
    loop->owner = this;
    loop->host = host;
    loop->port = port;
    loop->maxMessageBytes = _maxMessageBytes;
    loop->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    loop->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // On a throw _loop is still empty, and the local Loop's destructor closes whichever descriptor
    // was created.
    if (loop->fd < 0 || loop->wake < 0)
        throw std::runtime_error(std::string("cannot create a socket: ") + std::strerror(errno));
    // Turns off Nagle's algorithm, so small requests are not held back to be merged with later
    // ones.
    int noDelay = 1;
    ::setsockopt(loop->fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    _loop = loop;
    _thread = std::thread(&ServerConnection::Run, std::move(loop));
}

void ServerConnection::Close()
{
    if (!_loop)
        return;
    auto loop = _loop;
    loop->Stop();
    // Joining before the shutdown lets Serve make its last write while the socket is still open
    // for sending.
    Reap();
    // The loop object may outlive this call in queued work; the peer must see the close now.
    ::shutdown(loop->fd, SHUT_RDWR);
}

void ServerConnection::Reap()
{
    if (_thread.joinable())
        _thread.join();
    _loop.reset();
}

bool ServerConnection::HasClient() const { return _loop && !_loop->finished; }

bool ServerConnection::IsConnected() const { return _loop && _loop->connected && !_loop->finished; }

size_t ServerConnection::QueuedIncoming() const
{
    if (!_loop)
        return 0;
    std::lock_guard guard(_loop->lock);
    return _loop->incoming.size();
}

size_t ServerConnection::UnsentBytes() const
{
    return _loop ? _loop->backlogBytes.load() : 0;
}

ServerConnection::SendResult ServerConnection::Send(std::string_view text, std::string& error)
{
    if (!IsConnected())
        return SendResult::NotConnected;
    // The terminator counts too: "abc" takes 4 bytes. Output that exactly fills the cap is still
    // accepted.
    const size_t size = text.size() + 1;
    if (_loop->backlogBytes + size > _maxSendBacklogBytes) {
        error = "more than " + std::to_string(_maxSendBacklogBytes) + " bytes wait to be sent; the connection is treated as broken";
        // The text is not queued. The flag and the wake make Serve end the connection, so the
        // listener hears of it through Closed.
        _loop->backlogOverflow = true;
        _loop->Wake();
        return SendResult::Failed;
    }
    {
        std::lock_guard guard(_loop->lock);
        _loop->outgoing.append(text).push_back(MessageFramer::TerminateCharacter);
    }
    _loop->backlogBytes += size;
    _loop->Wake();
    return SendResult::Queued;
}

void ServerConnection::PostToOwner(const std::shared_ptr<Loop>& loop, std::function<void(ServerConnection&)> work)
{
    engine::MainThread::Post([loop, work = std::move(work)] {
        // Stop and this test both run on the main thread, so no stop can slip in between the test
        // and the call. It also guards owner, a plain pointer that the Loop does not keep alive.
        if (!loop->stopped)
            work(*loop->owner);
    });
}

void ServerConnection::ScheduleDrain(const std::shared_ptr<Loop>& loop)
{
    PostToOwner(loop, [loop](ServerConnection& connection) { connection.DrainIncoming(loop); });
}

void ServerConnection::DrainIncoming(const std::shared_ptr<Loop>& loop)
{
    for (size_t taken = 0; taken < MessagesPerDrain; ++taken) {
        Loop::Incoming item;
        bool wasFull = false;
        {
            std::lock_guard guard(loop->lock);
            if (loop->incoming.empty()) {
                loop->drainScheduled = false;
                return;
            }
            // Noted before the pop: with a full queue the thread has stopped asking for input, and
            // the wake below makes it test the limits again.
            wasFull = loop->IncomingFullLocked();
            item = std::move(loop->incoming.front());
            loop->incoming.pop_front();
            loop->incomingBytes -= item.text.size();
        }
        if (wasFull)
            loop->Wake();
        // Clears the connection before the notice, so the listener finds no client and can call
        // Open from inside it.
        if (item.final)
            Reap();
        if (item.notice)
            (_listener.*item.notice)();
        else
            _listener.MessageReceived(item.text);
        // The listener may have closed the connection during the call; messages still queued are
        // then dropped.
        if (item.final || loop->stopped)
            return;
    }
    // The rest waits for the next frame, so a flood cannot hold the frame loop.
    ScheduleDrain(loop);
}

void ServerConnection::PostFinal(const std::shared_ptr<Loop>& loop, void (Listener::*notice)())
{
    loop->connected = false;
    // HasClient and IsConnected turn false at once, while the notice waits its turn behind
    // messages already received. Run and Serve post one such notice at the end unless the Loop was
    // stopped.
    loop->finished = true;
    if (loop->PushIncoming({ {}, notice, true }))
        ScheduleDrain(loop);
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
        // A non-blocking connect usually reports EINPROGRESS. The socket becomes writable when the
        // attempt ends either way, so SO_ERROR is read for the real outcome, 0 meaning success.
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
    // Set before the notice is queued, and the notice before Serve reads anything, so the listener
    // hears Connected ahead of the first message.
    loop->connected = true;
    engine::Debug::Log("Connected...");
    if (loop->PushIncoming({ {}, &Listener::Connected }))
        ScheduleDrain(loop);
    Serve(loop);
}

void ServerConnection::Serve(const std::shared_ptr<Loop>& loop)
{
    MessageFramer framer(loop->maxMessageBytes);
    std::vector<char> buffer(BufferSize);
    auto queue = [&](std::string_view bytes) {
        if (loop->PushIncoming({ DecodeUtf8(bytes) }))
            ScheduleDrain(loop);
    };
    std::string error;
    while (true) {
        bool wantRead = false;
        bool wantWrite = false;
        {
            std::lock_guard guard(loop->lock);
            wantRead = !loop->IncomingFullLocked();
            wantWrite = !loop->outgoing.empty() || loop->writing.size() > loop->written;
        }
        pollfd fds[2] = { { loop->wake, POLLIN, 0 },
            { loop->fd, static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0)), 0 } };
        // While the main thread's queue is full and nothing is to be written, only a wake ends the wait.
        PollRetrying(fds, wantRead || wantWrite ? 2 : 1);
        if (fds[0].revents & POLLIN) {
            // One read resets the counter, however many wakes came in. The flags are tested after
            // it, so a wake arriving later leaves the descriptor readable and ends the next poll
            // at once.
            uint64_t count = 0;
            [[maybe_unused]] auto drained = ::read(loop->wake, &count, sizeof count);
        }
        if (loop->stopped) {
            loop->WriteAvailable(error); // a last non-blocking write of what is queued
            return;
        }
        if (loop->backlogOverflow) {
            engine::Debug::LogError("The outgoing backlog is past its cap; the connection is treated as broken");
            break;
        }
        if (wantWrite && !loop->WriteAvailable(error)) {
            engine::Debug::LogError("Socket exception: " + error);
            break;
        }
        // Hang-up and error also lead to recv, which tells an orderly close (0) from a failure
        // (negative). After a hang-up, data still buffered is read first.
        if (!wantRead || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t count = ::recv(loop->fd, buffer.data(), buffer.size(), 0);
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (count < 0) {
            engine::Debug::Log(std::string("IOException: ") + std::strerror(errno));
            break;
        }
        if (count == 0)
            break;
        // One receive may complete several messages or none; queue runs for those completed, and
        // the framer keeps the unfinished tail for the next call.
        if (framer.Feed(std::string_view(buffer.data(), static_cast<size_t>(count)), queue) == MessageFramer::Status::Oversized) {
            engine::Debug::LogError("Incoming message exceeds " + std::to_string(loop->maxMessageBytes)
                + " bytes; the connection is treated as broken");
            break;
        }
    }
    engine::Debug::Log("TCP Client is not connected!");
    ::shutdown(loop->fd, SHUT_RDWR);
    loop->connected = false;
    if (framer.HasRemainder())
        engine::Debug::LogWarning("Discarded " + std::to_string(framer.TakeRemainder().size())
            + " bytes of an unterminated message at the end of the connection");
    PostFinal(loop, &Listener::Closed);
}

}

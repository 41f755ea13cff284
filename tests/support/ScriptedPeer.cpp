/*
 * Runs a loopback TCP listener on its own thread and plays one fixed script on each connection it
 * accepts. The thread sleeps in poll on two eventfds, the listener and the connections still open.
 * Other threads signal it by writing to an eventfd: one ends the loop, the other asks for a settle
 * round, whose counters are shared under a mutex. The list of open connections belongs to the
 * thread until the destructor has joined it.
 */
#include "support/ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qb::test {

namespace {

// The wake, the listener and the settle request come first in the poll list.
constexpr size_t FirstClient = 3;

void SendAll(int fd, std::string_view bytes)
{
    // send may take only part of the bytes, so the view shrinks by what went out. MSG_NOSIGNAL
    // makes a closed connection an error return instead of a SIGPIPE, which would end the test
    // process.
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

}

ScriptedPeer::ScriptedPeer(Script script, size_t oversizedBytes) : _script(script), _oversizedBytes(oversizedBytes)
{
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    _wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    _settle = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, so bind picks a free one, and getsockname overwrites the address
    // with the port chosen.
    if (_listener < 0 || _wake < 0 || _settle < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(_listener, 64) != 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the scripted peer cannot listen");
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer()
{
    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(_wake, &one, sizeof one);
    // The thread polls these descriptors and edits _open, so it must have ended before they are
    // closed.
    _thread.join();
    for (int fd : _open)
        ::close(fd);
    ::close(_listener);
    ::close(_wake);
    ::close(_settle);
}

void ScriptedPeer::Settle()
{
    std::unique_lock lock(_settleMutex);
    // Two callers at once get, say, rounds 1 and 2; an answer of 2 releases both, since each waits
    // for its own number or higher.
    const uint64_t round = ++_settleAsked;
    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(_settle, &one, sizeof one);
    _settled.wait(lock, [&] { return _settleAnswered >= round; });
}

void ScriptedPeer::AnswerSettle()
{
    uint64_t asked = 0;
    {
        std::lock_guard lock(_settleMutex);
        asked = _settleAsked;
    }
    uint64_t count = 0;
    [[maybe_unused]] auto read = ::read(_settle, &count, sizeof count);
    AcceptWaiting();
    std::lock_guard lock(_settleMutex);
    _settleAnswered = asked;
    _settled.notify_all();
}

void ScriptedPeer::AcceptWaiting()
{
    // The listener is non-blocking, so accept4 returns -1 once the queue is empty.
    for (int fd; (fd = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        ++_accepted;
        Play(fd);
    }
}

void ScriptedPeer::Run()
{
    char sink[8192];
    while (true) {
        std::vector<pollfd> fds { { _wake, POLLIN, 0 }, { _listener, POLLIN, 0 }, { _settle, POLLIN, 0 } };
        for (int fd : _open)
            fds.push_back({ fd, POLLIN, 0 });
        ::poll(fds.data(), fds.size(), -1);
        if (fds[0].revents & POLLIN)
            return;
        for (size_t i = FirstClient; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                if (::recv(fds[i].fd, sink, sizeof sink, MSG_DONTWAIT) == 0)
                    fds[i].events = 0; // the client closed; kept until the end, read no more
        // A zero events field marks a connection whose client has closed. It leaves _open together
        // with its close, as the descriptor's number may be reused.
        std::erase_if(_open, [&](int fd) {
            for (size_t i = FirstClient; i < fds.size(); ++i)
                if (fds[i].fd == fd && fds[i].events == 0) {
                    ::close(fd);
                    return true;
                }
            return false;
        });
        if (fds[1].revents & POLLIN)
            AcceptWaiting();
        if (fds[2].revents & POLLIN)
            AnswerSettle();
    }
}

void ScriptedPeer::Play(int fd)
{
    switch (_script) {
    case Script::CloseAtOnce:
        ::close(fd);
        return;
    case Script::NotTheProtocol:
        SendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::close(fd);
        return;
    case Script::Oversized:
        SendAll(fd, std::string(_oversizedBytes, 'x'));
        _open.push_back(fd);
        return;
    case Script::Silent:
        _open.push_back(fd);
        return;
    case Script::GarbageMessages:
        // The zeros are added as single characters because a literal would end at them. The first
        // two texts do not parse; the third is a valid array, but no object.
        SendAll(fd, std::string("not json") + '\0' + "{\"_c\":" + '\0' + "[1,2]" + '\0');
        _open.push_back(fd);
        return;
    }
}

}

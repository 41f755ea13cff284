/*
 * Runs a scriptable loopback server for zero-terminated JSON messages from a single poll loop
 * thread. Each turn of Run polls without the lock, then takes _mutex and holds it while it runs
 * posted work, accepts, flushes, reads, sends delayed replies and erases closed clients. A request
 * goes from ReadClient to HandleMessage, which applies the scripted drops and faults around a
 * canned reply or a registered handler, and the answer leaves through WriteAll and Flush.
 * Scripting calls made on other threads reach the loop through RunOnLoop, while observers take
 * _mutex and read directly. Start must succeed before clients can connect, and Stop joins the loop
 * before it frees the sockets.
 */
#include "devserver/DevServer.h"

#include "protocol/MessageFramer.h"
#include "protocol/ServerMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <optional>

namespace devserver {

// The loop's record of one connection. The framer belongs to the connection because a message may
// arrive split over several reads.
struct DevServer::Client {
    Client(uint64_t id, int fd, size_t maxMessageBytes) : fd(fd), framer(maxMessageBytes) { session.connectionId = id; }
    int fd;
    // Set by CloseClient once the descriptor is closed. The entry stays in _clients until the end
    // of the turn, so code that touches a client must check this first.
    bool closed { false };
    size_t framesSent { 0 };
    // Bytes queued but not yet taken by the socket; while it is not empty, PollSet asks for
    // POLLOUT.
    std::string outgoing;
    qb::MessageFramer framer;
    Session session;
};

DevServer::DevServer(Options options) : _options(std::move(options))
{
    // Read from _options, because the options parameter has already been moved from.
    _state.proofKey = _options.proofKey;
    _state.adminDeviceId = _options.adminDeviceId;
    RegisterDefaultHandlers(_handlers);
}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start()
{
    // Nonblocking, because Run reads it every turn, also when the turn was started by a socket or
    // a timeout and the counter is zero.
    _wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    _port = _options.port;
    if (_wake < 0 || !OpenListener()) {
        std::cerr << "devserver: cannot listen on 127.0.0.1:" << _options.port << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // The listener is bound before the thread starts, so Port() already gives the real port when
    // Start returns.
    _loop = std::thread([this] { Run(); });
    return true;
}

// Can be called again, as the destructor does after an explicit Stop: the join is skipped, the
// client map is empty and the descriptors are already -1.
void DevServer::Stop()
{
    if (_loop.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        Wake();
        _loop.join();
    }
    // The loop thread has ended by now, so nothing else polls or closes these descriptors. Clients
    // already marked closed are skipped, since their descriptor numbers may have been reused.
    for (auto& [id, client] : _clients)
        if (!client->closed)
            ::close(client->fd);
    _clients.clear();
    CloseListener();
    if (_wake >= 0)
        ::close(std::exchange(_wake, -1));
}

bool DevServer::OpenListener()
{
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listener < 0)
        return false;
    // Without this, binding the same port again soon after closing connections could fail while
    // old ones linger in TIME_WAIT.
    int reuse = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 16) != 0) {
        CloseListener();
        return false;
    }
    // With port 0 the kernel picks a free port. Storing it in _port means a later reopening by
    // SetRefusing(false) binds that same port: if 0 became 40001, the next bind asks for 40001.
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    return true;
}

void DevServer::CloseListener()
{
    if (_listener >= 0)
        ::close(std::exchange(_listener, -1));
}

// Adds one to the eventfd counter, which makes poll return. Several calls before the loop reads it
// merge into one wakeup, which is enough because a turn takes the whole work queue.
void DevServer::Wake()
{
    const uint64_t one = 1;
    if (_wake >= 0)
        [[maybe_unused]] auto written = ::write(_wake, &one, sizeof one);
}

// Called with _mutex held at the end of a turn. Raising _generation lets WaitFor notice a turn
// that ended while it was evaluating its condition outside the lock.
void DevServer::Changed()
{
    ++_generation;
    _changed.notify_all();
}

// Builds the poll array in the order Run relies on: the wake descriptor, then the listener if it
// takes part, then the clients in step with ids. With the listener polled, ids[0] belongs to
// fds[2]; without it, to fds[1].
std::vector<pollfd> DevServer::PollSet(std::vector<uint64_t>& ids, bool& pollsListener) const
{
    std::vector<pollfd> fds { { _wake, POLLIN, 0 } };
    pollsListener = _listener >= 0 && std::chrono::steady_clock::now() >= _acceptResumes;
    if (pollsListener)
        fds.push_back({ _listener, POLLIN, 0 });
    for (const auto& [id, client] : _clients) {
        // While reading is paused, input stays in the kernel's buffers, so a sender eventually
        // meets a full window. Queued output is still flushed.
        short events = _readingPaused ? 0 : POLLIN;
        if (!client->outgoing.empty())
            events |= POLLOUT;
        fds.push_back({ client->fd, events, 0 });
        ids.push_back(id);
    }
    return fds;
}

void DevServer::Run()
{
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        std::vector<uint64_t> ids;
        bool pollsListener = false;
        auto fds = PollSet(ids, pollsListener);
        const int timeout = PollTimeoutMs();
        // The lock is released just for the wait, which is when other threads can post work or
        // observe. The descriptors polled are a snapshot, so clients accepted later in this turn
        // are first polled in the next one.
        lock.unlock();
        ::poll(fds.data(), fds.size(), timeout);
        lock.lock();

        uint64_t count = 0;
        [[maybe_unused]] auto drained = ::read(_wake, &count, sizeof count);
        // Taken out whole under the lock. Posting also happens under the lock, so an item is
        // either in this batch or wakes the next poll.
        auto work = std::exchange(_work, {});
        for (auto& item : work)
            item();
        _workDone += work.size();

        // The work just run may have closed the listener after the poll array was built, hence the
        // second check of _listener.
        if (pollsListener && _listener >= 0 && (fds[1].revents & POLLIN))
            AcceptClients();
        const size_t first = pollsListener ? 2 : 1;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto found = _clients.find(ids[i]);
            // Work, or a message handled for an earlier client in this loop, may have closed this
            // one since the poll.
            if (found == _clients.end() || found->second->closed)
                continue;
            const short ready = fds[first + i].revents;
            if (ready & POLLOUT)
                Flush(*found->second);
            if (!_readingPaused && !found->second->closed && (ready & (POLLIN | POLLHUP | POLLERR)))
                ReadClient(*found->second);
        }
        // Runs after the reads and before the erasing, so connections closed while sending due
        // replies are removed in the same turn.
        SendDue();
        // The one place where the loop removes clients. Doing it last keeps Client references and
        // map iterators valid through the rest of the turn.
        std::erase_if(_clients, [](const auto& entry) { return entry.second->closed; });
        Changed();
    }
}

// Runs work on the loop thread and blocks until its turn is over. Without a running loop, the work
// runs at once on the caller's thread, so a script can be set before Start. Either way it runs
// with _mutex held, and that mutex is not recursive: neither the work nor a handler may call back
// into a method that locks it.
void DevServer::RunOnLoop(std::function<void()> work)
{
    std::unique_lock lock(_mutex);
    if (!_loop.joinable() || _stopping) {
        work();
        return;
    }
    _work.push_back(std::move(work));
    // Tickets rise in queue order and _workDone grows by the size of each batch. With 5 items done
    // and 2 waiting, a new item gets ticket 8 and its caller is released once the count reaches 8.
    const uint64_t ticket = ++_workPosted;
    Wake();
    _changed.wait(lock, [&] { return _workDone >= ticket || _stopping; });
}

// Takes one connection per turn. Others waiting keep the listener readable, so the next poll
// returns at once for them.
void DevServer::AcceptClients()
{
    const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
            return;
        // Out of descriptors or memory: the pending connection stays ready, so polling at
        // once again would spin; rest the listener for a while instead.
        _acceptResumes = std::chrono::steady_clock::now() + _options.acceptBackOff;
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (auto heldBack = _acceptFailureReports.Report(now))
            std::cerr << "devserver: accept failed: " << std::strerror(errno) << " (" << *heldBack
                      << " more since the last report); resting the listener\n";
        return;
    }
    // Turns off Nagle's algorithm, so small replies are not held back to be merged with later
    // ones.
    int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // Numbers are not reused, so a delayed or held reply for a closed connection can't reach a
    // newer one.
    const uint64_t id = _nextConnectionId++;
    _clients.emplace(id, std::make_unique<Client>(id, fd, _options.maxMessageBytes));
    ++_accepted;
    Note(id, "connected");
}

// Makes one recv of up to 8192 bytes per turn, so a busy client can't starve the others. A burst
// of 20000 bytes takes at least three turns, as poll keeps reporting the rest.
void DevServer::ReadClient(Client& client)
{
    char buffer[8192];
    const ssize_t count = ::recv(client.fd, buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Zero means the peer has finished sending; a negative count here is a real error. Both end
    // the connection.
    if (count <= 0) {
        CloseClient(client.session.connectionId);
        return;
    }
    // Messages are gathered first and handled after Feed returns. Those completed before an
    // oversized one are therefore still answered before the connection is closed.
    std::vector<std::string> messages;
    const auto status = client.framer.Feed(std::string_view(buffer, static_cast<size_t>(count)),
        [&](std::string_view text) { messages.emplace_back(text); });
    for (const auto& text : messages) {
        if (client.closed)
            return;
        HandleMessage(client, text);
    }
    if (status == qb::MessageFramer::Status::Oversized) {
        std::cerr << "devserver: message over " << _options.maxMessageBytes << " bytes; closing the connection\n";
        CloseClient(client.session.connectionId);
    }
}

// Takes one request through fixed stages: parse, record, drops, lost request, canned reply or
// handler, session changes and pushes, then the reply with its faults and delay. The order decides
// which scripted effect wins when several are planned for the same code.
void DevServer::HandleMessage(Client& client, std::string_view text)
{
    std::string failure;
    auto parsed = qb::ParseServerMessage(text, _options.maxMessageDepth, failure);
    if (parsed && (!parsed->contains("_c") || !(*parsed)["_c"].is_string()))
        failure = "no action code";
    if (!parsed || !failure.empty()) {
        // A malformed message is neither recorded nor answered, and the connection stays open.
        ReportMalformed(text.size(), failure);
        return;
    }
    nlohmann::json& request = *parsed;
    // Recorded before any drop or fault, so Received also shows requests that are then dropped or
    // lost.
    Record(request, text);
    const std::string code = request["_c"];
    if (_options.verbose)
        std::cerr << "devserver: <- " << code << "\n";
    if (_dropOn.contains(code)) {
        CloseClient(client.session.connectionId);
        return;
    }
    // The entry is used up here, before its moment is examined. A request lost just below
    // therefore also consumes a planned AfterReply drop.
    std::optional<DropMoment> dropOnce;
    if (auto once = _dropOnce.find(code); once != _dropOnce.end()) {
        dropOnce = once->second;
        _dropOnce.erase(once);
    }
    if (dropOnce == DropMoment::OnRequest) {
        CloseClient(client.session.connectionId);
        return;
    }
    if (TakeFault(Fault::LoseRequest, code)) {
        std::cerr << "devserver: lost the request " << code << " on purpose\n";
        return;
    }

    // Remembered so that the sign-in is logged only when this request changes the session from
    // unauthorized to authorized.
    const bool signedIn = client.session.authorized;
    HandlerContext context(client.session, _state);
    // A canned reply replaces the handler completely, so the handler's changes to the session and
    // state don't happen.
    if (auto canned = _canned.find(code); canned != _canned.end()) {
        context.Reply(canned->second);
    } else if (const Handler* handler = _handlers.Find(code)) {
        try {
            (*handler)(context, request);
        } catch (const std::exception& error) {
            std::cerr << "devserver: handler of " << code << " failed: " << error.what() << "\n";
            // Replaces whatever replies the handler had added before it threw. Pushes and flags it
            // had already set in the context still take effect.
            context.replies = { { { "_c", code }, { "result", 1 } } };
        }
    } else {
        std::cerr << "devserver: no handler for " << code << "\n";
    }
    // Uses the same flag as a handler's own drop, so the close follows the reply even when that
    // reply is delayed or held.
    if (dropOnce == DropMoment::AfterReply)
        context.DropConnection();
    if (!signedIn && client.session.authorized)
        NoteSignIn(client.session);
    if (context.endOtherSessions)
        EndOtherSessions(client);
    // Pushes go out now, ahead of this request's reply, and are not subject to its delay or
    // faults.
    PushToProfiles(context.pushes);

    std::string bytes;
    // Fills in the request's code before ApplyReplyFaults, which finds the reply to lose or repeat
    // by that code.
    for (auto& reply : context.replies) {
        if (!reply.contains("_c"))
            reply["_c"] = code;
    }
    ApplyReplyFaults(code, context, client, bytes);
    auto delay = _delays.find(code);
    if (delay != _delays.end() && delay->second.count() > 0) {
        _scheduled.push_back({ std::chrono::steady_clock::now() + delay->second, client.session.connectionId,
            std::move(bytes), context.dropConnection });
        return;
    }
    if (!bytes.empty())
        WriteAll(client, bytes);
    if (context.dropConnection)
        CloseClient(client.session.connectionId);
}

// The limiter decides whether to print: an empty result means stay silent, and a number tells how
// many reports were held back since the last one.
void DevServer::ReportMalformed(size_t size, const std::string& failure)
{
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    auto heldBack = _malformedReports.Report(now);
    if (!heldBack)
        return;
    std::cerr << "devserver: ignored a malformed message of " << size << " bytes: " << failure;
    if (*heldBack > 0)
        std::cerr << " (and " << *heldBack << " more since the last report)";
    std::cerr << "\n";
}

// Both deques grow and shrink together, so the same index means the same message. With a limit of
// 3, a fourth message pushes out the first.
void DevServer::Record(const nlohmann::json& request, std::string_view text)
{
    _received.push_back(request);
    _receivedTexts.emplace_back(text);
    while (_received.size() > _options.maxRecorded) {
        _received.pop_front();
        _receivedTexts.pop_front();
    }
}

// Finds one planned fault of this kind for the code and removes it, so a plan serves one request.
// Planning the same fault twice affects two requests.
bool DevServer::TakeFault(Fault fault, const std::string& code)
{
    auto [first, last] = _faults.equal_range(fault);
    for (auto found = first; found != last; ++found) {
        if (found->second == code) {
            _faults.erase(found);
            return true;
        }
    }
    return false;
}

// Builds the bytes of the replies, as the faults planned for this code change them.
void DevServer::ApplyReplyFaults(const std::string& code, HandlerContext& context, Client& client, std::string& bytes)
{
    const auto reply = std::find_if(context.replies.begin(), context.replies.end(),
        [&](const nlohmann::json& message) { return message.value("_c", "") == code; });
    // TakeFault runs first, so a planned loss is used up even when there is no reply with that
    // code. When a reply is lost, the repeat branch is not evaluated and a planned repeat waits
    // for the next request.
    if (TakeFault(Fault::LoseReply, code) && reply != context.replies.end()) {
        std::cerr << "devserver: lost the reply to " << code << " on purpose\n";
        context.replies.erase(reply);
    } else if (TakeFault(Fault::RepeatReply, code) && reply != context.replies.end()) {
        // The copy goes to the end: replies A, B become A, B, A when A carries the code.
        context.replies.push_back(*reply);
    }
    for (const auto& message : context.replies) {
        bytes += message.dump();
        bytes.push_back('\0');
    }
    // Holds the finished bytes, with any loss or repeat already applied, together with the wish to
    // drop the connection. Clearing the flag keeps the connection open until ReleaseHeld.
    if (TakeFault(Fault::HoldReply, code)) {
        _held.push_back({ {}, client.session.connectionId, std::move(bytes), context.dropConnection });
        bytes.clear();
        context.replies.clear();
        context.dropConnection = false;
    }
}

void DevServer::WriteAll(Client& client, std::string_view bytes)
{
    if (client.closed)
        return;
    // The limit covers what is still queued plus the new bytes. With the default of 4194304,
    // 4000000 queued and 200000 more closes the client, while a reply that exactly reaches the
    // limit is accepted.
    if (client.outgoing.size() + bytes.size() > _options.maxOutgoingBytes) {
        std::cerr << "devserver: connection " << client.session.connectionId << " has more than "
                  << _options.maxOutgoingBytes << " bytes unsent; closing it\n";
        CloseClient(client.session.connectionId);
        return;
    }
    // Each message ends in a zero byte and JSON text escapes such bytes within strings, so
    // counting zeros counts messages. They count when queued, and raw bytes without a zero add
    // nothing.
    client.framesSent += static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    client.outgoing.append(bytes);
    Flush(client);
}

// Sends until the queue is empty or the socket is full. What remains stays in outgoing, and Run
// calls this again on POLLOUT.
void DevServer::Flush(Client& client)
{
    size_t sentTotal = 0;
    while (sentTotal < client.outgoing.size() && !client.closed) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return, where SIGPIPE could
        // otherwise end the process.
        const ssize_t sent = ::send(client.fd, client.outgoing.data() + sentTotal, client.outgoing.size() - sentTotal, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (sent <= 0) {
            CloseClient(client.session.connectionId);
            return;
        }
        sentTotal += static_cast<size_t>(sent);
    }
    // Erased once after the loop, so a long queue isn't shifted after every partial send.
    client.outgoing.erase(0, sentTotal);
}

// A profile signed in on several connections gets the push on each of them, including the one
// whose request caused it. A profile with no connection gets nothing, and the push is not kept for
// later.
void DevServer::PushToProfiles(const std::vector<std::pair<int, nlohmann::json>>& pushes)
{
    for (const auto& [profileId, message] : pushes) {
        const std::string bytes = message.dump() + std::string(1, '\0');
        for (auto& [id, other] : _clients)
            if (!other->closed && other->session.authorized && other->session.profileId == profileId)
                WriteAll(*other, bytes);
    }
}

void DevServer::EndOtherSessions(const Client& holder)
{
    // The notice a resume gets when another device holds the session.
    static const std::string notice = nlohmann::json { { "_c", "sy_4" }, { "result", 80008005 } }.dump() + std::string(1, '\0');
    for (auto& [id, other] : _clients) {
        // Skips the connection that now holds the session, and those not signed in as the same
        // profile.
        if (other.get() == &holder || other->closed || !other->session.authorized
            || other->session.profileId != holder.session.profileId)
            continue;
        std::cerr << "devserver: profile " << holder.session.profileId << " signed in again; the older session ends\n";
        WriteAll(*other, notice);
        CloseClient(id);
    }
}

// One line of the server's log: the time, the connection's number and what happened.
void DevServer::Note(uint64_t connectionId, std::string_view what) const
{
    const auto now = std::chrono::system_clock::now();
    const auto time = std::chrono::system_clock::to_time_t(now);
    // The part of the time below one second, padded to three digits below: 45 ms is printed as
    // .045.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts {};
    ::gmtime_r(&time, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &parts);
    std::cerr << "devserver: " << stamp << "." << std::setw(3) << std::setfill('0') << millis << std::setfill(' ')
              << " connection " << connectionId << ": " << what << "\n";
}

// By the account's name and id only: the proof and the keys stay out of the log.
void DevServer::NoteSignIn(const Session& session)
{
    const Account* account = _state.accounts.Find(session.profileId);
    const std::string name = account ? account->username : std::string("an unknown account");
    Note(session.connectionId, "signed in as " + name + " (account " + std::to_string(session.profileId) + ")");
}

// Closes the descriptor but only marks the entry, because callers may be iterating over _clients
// or holding a Client reference. A second call for the same connection returns early, which
// prevents closing a reused descriptor.
void DevServer::CloseClient(uint64_t connectionId)
{
    auto found = _clients.find(connectionId);
    if (found == _clients.end() || found->second->closed)
        return;
    Note(connectionId, "disconnected");
    found->second->closed = true;
    ::shutdown(found->second->fd, SHUT_RDWR);
    ::close(found->second->fd);
}

void DevServer::SendDue()
{
    const auto now = std::chrono::steady_clock::now();
    // Moves due items to the back while keeping their posting order. With now at 30, items due at
    // 10, 50 and 20 become 50, then 10 and 20. Replies given the same delay thus keep the order of
    // their requests.
    auto due = std::stable_partition(_scheduled.begin(), _scheduled.end(),
        [&](const Scheduled& item) { return item.due > now; });
    std::vector<Scheduled> ready(std::make_move_iterator(due), std::make_move_iterator(_scheduled.end()));
    _scheduled.erase(due, _scheduled.end());
    for (auto& item : ready) {
        auto found = _clients.find(item.connectionId);
        if (found == _clients.end() || found->second->closed)
            continue;
        WriteAll(*found->second, item.bytes);
        if (item.dropAfter)
            CloseClient(item.connectionId);
    }
}

// Gives the wait until the nearest delayed reply or the end of the listener's rest. With neither,
// -1 waits without limit, and Wake can still end the wait.
int DevServer::PollTimeoutMs() const
{
    const auto now = std::chrono::steady_clock::now();
    const bool resting = _listener >= 0 && _acceptResumes > now;
    if (_scheduled.empty() && !resting)
        return -1;
    auto next = resting ? _acceptResumes : std::chrono::steady_clock::time_point::max();
    for (const auto& item : _scheduled)
        next = std::min(next, item.due);
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now()).count();
    // The cast drops fractions, so one is added to avoid waking just too early: 2.7 ms becomes 3.
    // A time 5 ms in the past gives -4, raised to 0 because a negative timeout would wait forever.
    return static_cast<int>(std::max<long long>(0, wait + 1));
}

void DevServer::SetCannedReply(const std::string& code, nlohmann::json reply)
{
    RunOnLoop([&] { _canned[code] = std::move(reply); });
}

void DevServer::SetReplyDelay(const std::string& code, std::chrono::milliseconds delay)
{
    // A delay of zero turns the delay off, since HandleMessage schedules only positive ones.
    RunOnLoop([&] { _delays[code] = delay; });
}

void DevServer::DropConnectionOn(const std::string& code)
{
    // Just the presence of the key matters, and it stays in force for every such request until
    // ClearScript.
    RunOnLoop([&] { _dropOn[code] = true; });
}

void DevServer::DropOnceOn(const std::string& code, DropMoment moment)
{
    // Holds one moment per code: a second call before the drop happens replaces the first and
    // doesn't plan two drops.
    RunOnLoop([&] { _dropOnce[code] = moment; });
}

void DevServer::SetAdminDeviceId(const std::string& deviceId)
{
    RunOnLoop([&] { _state.adminDeviceId = deviceId; });
}

// Refusing closes just the listener, so existing connections continue. Allowing again does nothing
// while the listener is open.
void DevServer::SetRefusing(bool refusing)
{
    RunOnLoop([&] {
        if (refusing)
            CloseListener();
        else if (_listener < 0 && !OpenListener())
            std::cerr << "devserver: cannot listen again on port " << _port << "\n";
    });
}

void DevServer::DropConnections()
{
    RunOnLoop([&] {
        for (auto& [id, client] : _clients)
            CloseClient(id);
    });
}

// Adds no framing, which allows partial or broken messages to be sent. It reaches open connections
// whether or not they are signed in.
void DevServer::SendRaw(const std::string& bytes)
{
    RunOnLoop([&] {
        for (auto& [id, client] : _clients)
            WriteAll(*client, bytes);
    });
}

void DevServer::PauseReading(bool paused)
{
    RunOnLoop([&] { _readingPaused = paused; });
}

void DevServer::Push(const nlohmann::json& message) { SendRaw(message.dump() + std::string(1, '\0')); }

// Forgets the planned behavior for future requests. Delayed replies already in _scheduled still go
// out, and paused reading, the refusing state and the administrator's device stay as they are.
void DevServer::ClearScript()
{
    RunOnLoop([&] {
        _canned.clear();
        _delays.clear();
        _dropOn.clear();
        _dropOnce.clear();
        _faults.clear();
        // Held replies are discarded here, not sent.
        _held.clear();
    });
}

void DevServer::LoseNextRequest(const std::string& code)
{
    RunOnLoop([&] { _faults.emplace(Fault::LoseRequest, code); });
}

void DevServer::LoseNextReply(const std::string& code)
{
    RunOnLoop([&] { _faults.emplace(Fault::LoseReply, code); });
}

void DevServer::RepeatNextReply(const std::string& code)
{
    RunOnLoop([&] { _faults.emplace(Fault::RepeatReply, code); });
}

void DevServer::HoldNextReply(const std::string& code)
{
    RunOnLoop([&] { _faults.emplace(Fault::HoldReply, code); });
}

void DevServer::ReleaseHeld()
{
    RunOnLoop([&] {
        // Emptied before writing, so each held reply is released once, in the order it was held.
        // Replies for connections closed meanwhile are dropped.
        for (auto& item : std::exchange(_held, {})) {
            auto found = _clients.find(item.connectionId);
            if (found == _clients.end() || found->second->closed)
                continue;
            WriteAll(*found->second, item.bytes);
            if (item.dropAfter)
                CloseClient(item.connectionId);
        }
    });
}

// Asks the kernel with a zero timeout, so it never blocks the loop. A hangup or error counts as
// readable, because ReadClient still has to handle it.
bool DevServer::AnyClientReadable() const
{
    for (const auto& [id, client] : _clients) {
        if (client->closed)
            continue;
        pollfd fd { client->fd, POLLIN, 0 };
        if (::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR)))
            return true;
    }
    return false;
}

void DevServer::Settle()
{
    // A read happens in the loop's turn after the one that saw the bytes, so a turn that
    // finds nothing readable comes after every earlier read has been handled.
    for (int turn = 0; turn < 1000; ++turn) {
        bool readable = true;
        RunOnLoop([&] { readable = AnyClientReadable(); });
        if (!readable)
            return;
    }
}

size_t DevServer::SentToNewest() const
{
    std::lock_guard lock(_mutex);
    // The map is ordered by connection number and numbers rise, so the last entry is the newest
    // connection still in the map.
    return _clients.empty() ? 0 : _clients.rbegin()->second->framesSent;
}

size_t DevServer::ConnectionCount() const
{
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_clients.begin(), _clients.end(),
        [](const auto& entry) { return !entry.second->closed; }));
}

size_t DevServer::AcceptedCount() const
{
    std::lock_guard lock(_mutex);
    return _accepted;
}

std::vector<nlohmann::json> DevServer::Received() const
{
    std::lock_guard lock(_mutex);
    return { _received.begin(), _received.end() };
}

std::vector<std::string> DevServer::ReceivedTexts() const
{
    std::lock_guard lock(_mutex);
    return { _receivedTexts.begin(), _receivedTexts.end() };
}

size_t DevServer::CountReceived(std::string_view code) const
{
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_received.begin(), _received.end(),
        [&](const nlohmann::json& message) { return message.value("_c", "") == code; }));
}

void DevServer::ClearReceived()
{
    std::lock_guard lock(_mutex);
    _received.clear();
    _receivedTexts.clear();
}

// Evaluates the condition without the lock, so it may call observers such as ConnectionCount. The
// time limit covers the waiting, not the time the condition itself takes.
bool DevServer::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(_mutex);
    while (true) {
        // Read before the condition is checked: if a turn ends during the check, the generation
        // differs and the wait returns at once, so the change isn't missed.
        const uint64_t seen = _generation;
        lock.unlock();
        if (condition())
            return true;
        lock.lock();
        if (!_changed.wait_until(lock, deadline, [&] { return _generation != seen; })) {
            lock.unlock();
            // One last check at the deadline, so a condition that came true without a new turn is
            // still seen.
            return condition();
        }
    }
}

void DevServer::WithState(const std::function<void(ServerState&)>& work)
{
    RunOnLoop([&] { work(_state); });
}

}

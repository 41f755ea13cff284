/*
 * Speaks to the server over a blocking loopback socket, each message being JSON text ended by a
 * zero byte. Send writes one; WaitFor repeats ReadSome, which gathers bytes in _buffer and moves
 * each finished message to _heard, until Find sees the wanted code. _consumed marks where the next
 * search starts, so two waits for one code return two successive messages. SignIn runs on these
 * and fills the profile id and authorization.
 */
#include "RawGuest.h"

#include "protocol/AuthorizationProof.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qb::test {

RawGuest::RawGuest(uint16_t port, std::string deviceId) : _deviceId(std::move(deviceId))
{
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(_socket);
        _socket = -1;
    }
}

RawGuest::~RawGuest()
{
    if (_socket >= 0)
        ::close(_socket);
}

void RawGuest::Send(const nlohmann::json& message)
{
    const std::string bytes = message.dump() + std::string(1, '\0');
    size_t sent = 0;
    while (_socket >= 0 && sent < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a signal that would end the test process.
        const auto written = ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return;
        sent += size_t(written);
    }
}

// Makes at most one recv; true means bytes came, not that a message is complete.
bool RawGuest::ReadSome(std::chrono::milliseconds limit)
{
    pollfd poll { _socket, POLLIN, 0 };
    if (_socket < 0 || ::poll(&poll, 1, int(limit.count())) <= 0)
        return false;
    char chunk[8192];
    const auto read = ::recv(_socket, chunk, sizeof(chunk), 0);
    if (read <= 0)
        return false;
    _buffer.append(chunk, size_t(read));
    for (size_t end = _buffer.find('\0'); end != std::string::npos; end = _buffer.find('\0')) {
        // Text that isn't JSON becomes a discarded value instead of throwing, and Find passes over
        // it because it is no object.
        _heard.push_back(nlohmann::json::parse(_buffer.substr(0, end), nullptr, false));
        _buffer.erase(0, end + 1);
    }
    return true;
}

const nlohmann::json* RawGuest::Find(const std::string& code, size_t from) const
{
    for (size_t i = from; i < _heard.size(); ++i)
        if (_heard[i].is_object() && _heard[i].value("_c", "") == code)
            return &_heard[i];
    return nullptr;
}

std::optional<nlohmann::json> RawGuest::WaitFor(const std::string& code, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (const auto* found = Find(code, _consumed)) {
            // A match at index 3 sets this to 4: messages 0 to 2 stay in _heard, but later waits
            // no longer see them.
            _consumed = size_t(found - _heard.data()) + 1;
            return *found;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        ReadSome(left);
    }
}

bool RawGuest::SignIn(const std::string& proofKey)
{
    Send({ { "_c", "re_0" }, { "device_id", _deviceId } });
    const auto device = WaitFor("re_0");
    // A reply without a result counts as refused, since the default is 1.
    if (!device || device->value("result", 1) != 0)
        return false;
    _profileId = device->value("id", 0);
    const std::string pre = device->value("a_key", "");
    Send({ { "_c", "us_2" }, { "pl_id", _profileId }, { "pre", pre }, { "scrt", AuthorizationProof::Make(proofKey, _profileId, pre) } });
    const auto authorized = WaitFor("us_2");
    if (!authorized || authorized->value("result", 1) != 0)
        return false;
    _authorization = *authorized;
    return true;
}

}

#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qb::test {

// A second player on the development server, speaking the protocol over its own TCP
// connection: it signs in as a guest, sends requests and keeps what it hears.
class RawGuest final {
public:
    RawGuest(uint16_t port, std::string deviceId);
    ~RawGuest();
    RawGuest(const RawGuest&) = delete;
    RawGuest& operator=(const RawGuest&) = delete;

    // The device check and the authorization; false when either is refused.
    bool SignIn(const std::string& proofKey);
    int ProfileId() const { return _profileId; }
    const nlohmann::json& Authorization() const { return _authorization; }

    void Send(const nlohmann::json& message);
    // Reads until a message of that code arrives (kept in Heard), or the limit passes.
    std::optional<nlohmann::json> WaitFor(const std::string& code, std::chrono::milliseconds limit = std::chrono::seconds(10));
    const std::vector<nlohmann::json>& Heard() const { return _heard; }

private:
    const nlohmann::json* Find(const std::string& code, size_t from) const;
    bool ReadSome(std::chrono::milliseconds limit);

    int _socket { -1 };
    std::string _deviceId;
    std::string _buffer;
    int _profileId { 0 };
    nlohmann::json _authorization;
    std::vector<nlohmann::json> _heard;
    size_t _consumed { 0 };
};

}

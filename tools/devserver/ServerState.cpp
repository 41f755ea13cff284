#include "devserver/ServerState.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace devserver {

Account& Accounts::ForDevice(std::string_view deviceId)
{
    if (auto found = _byDevice.find(deviceId); found != _byDevice.end())
        return _byId.at(found->second);
    Account account;
    account.id = _nextId++;
    account.deviceId = std::string(deviceId);
    account.username = "Guest" + std::to_string(account.id);
    _byDevice.emplace(account.deviceId, account.id);
    return _byId.emplace(account.id, std::move(account)).first->second;
}

Account* Accounts::Find(int profileId)
{
    auto found = _byId.find(profileId);
    return found == _byId.end() ? nullptr : &found->second;
}

bool Accounts::Remove(int profileId)
{
    auto found = _byId.find(profileId);
    if (found == _byId.end())
        return false;
    _byDevice.erase(found->second.deviceId);
    _byId.erase(found);
    return true;
}

std::string RandomHex(size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("random source failed");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : random) {
        text.push_back(Hex[byte >> 4]);
        text.push_back(Hex[byte & 0x0F]);
    }
    return text;
}

}

/*
 * Keeps the accounts in memory, indexed by id and, for device guests, by device id as well, and
 * makes random hexadecimal text. Both ways of creating an account draw on one id counter, and
 * removal has to clear both indexes. Returned references and pointers lead into the id map and
 * hold until that account is removed.
 */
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
    // Indexed before the move below, which takes the account's strings away.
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
    // Reads the device id out of the account, so it has to come before the account is erased.
    _byDevice.erase(found->second.deviceId);
    _byId.erase(found);
    return true;
}

Account* Accounts::ForFacebookUser(std::string_view fbUid)
{
    // Unlinked accounts have an empty uid, so an empty argument must match nobody.
    for (auto& [id, account] : _byId)
        if (!fbUid.empty() && account.fbUid == fbUid)
            return &account;
    return nullptr;
}

Account* Accounts::ForFirebaseUser(std::string_view fireUid)
{
    for (auto& [id, account] : _byId)
        if (!fireUid.empty() && account.fireUid == fireUid)
            return &account;
    return nullptr;
}

Account& Accounts::CreateForFacebookUser(std::string_view fbUid, std::string_view name)
{
    // No device index entry is made, so ForDevice never returns this account.
    Account account;
    account.id = _nextId++;
    account.username = name.empty() ? "Player" + std::to_string(account.id) : std::string(name);
    account.guest = false;
    account.fbUid = std::string(fbUid);
    return _byId.emplace(account.id, std::move(account)).first->second;
}

std::vector<int> Accounts::Ids() const
{
    std::vector<int> ids;
    for (const auto& entry : _byId)
        ids.push_back(entry.first);
    return ids;
}

std::string RandomHex(size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("random source failed");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    // Two digits per byte, high half first: 0xAF gives "af", and 16 bytes give 32 characters.
    for (unsigned char byte : random) {
        text.push_back(Hex[byte >> 4]);
        text.push_back(Hex[byte & 0x0F]);
    }
    return text;
}

}

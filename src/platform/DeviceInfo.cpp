/*
 * Gives the installation its identifier: a well-formed stored one is returned as it is, otherwise
 * a new one is made, stored and returned.
 */
#include "platform/DeviceInfo.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>

namespace platform {

namespace {

bool IsWellFormed(const std::string& id)
{
    // 16 random bytes at two digits each; uppercase digits are refused too, since NewIdentifier
    // writes lowercase.
    if (id.size() != 32)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string NewIdentifier()
{
    std::array<unsigned char, 16> bytes {};
    // RAND_bytes reports success as 1. Throwing here means that no weak identifier reaches the
    // preference store.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("The random source failed");
    std::string id;
    // Two digits and the terminating zero.
    char digits[3];
    for (unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        id += digits;
    }
    return id;
}

}

std::string DeviceInfo::UniqueIdentifier()
{
    std::string stored = engine::PlayerPrefs::GetString(PreferenceKey);
    if (IsWellFormed(stored))
        return stored;
    if (!stored.empty())
        engine::Debug::LogError("Stored device identifier is malformed; a new one is made");
    std::string id = NewIdentifier();
    engine::PlayerPrefs::SetString(PreferenceKey, id);
    return id;
}

}

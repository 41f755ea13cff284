#include "protocol/NetworkSettings.h"

#include "engine/Debug.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace qb {

bool NetworkSettings::IsValidProofKey(std::string_view key)
{
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

NetworkSettings NetworkSettings::FromEnvironment()
{
    NetworkSettings settings;
    if (const char* key = std::getenv("QB_PROOF_KEY"); key && *key) {
        if (IsValidProofKey(key))
            settings.proofKey = key;
        else
            engine::Debug::LogError("QB_PROOF_KEY must be 32 lowercase hexadecimal digits; using the development key");
    }
    if (const char* limit = std::getenv("QB_MAX_MESSAGE_BYTES"); limit && *limit) {
        const std::string_view text(limit);
        size_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && value > 0)
            settings.maxMessageBytes = value;
        else
            engine::Debug::LogError("QB_MAX_MESSAGE_BYTES is not a positive whole number: " + std::string(text));
    }
    return settings;
}

NetworkSettings& NetworkSettings::Current()
{
    static NetworkSettings settings = FromEnvironment();
    return settings;
}

}

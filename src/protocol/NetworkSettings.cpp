/*
 * Fills the connection settings from environment variables, starting from the defaults and
 * replacing only values that pass their check. Current does this once and shares the result.
 */
#include "protocol/NetworkSettings.h"

#include "engine/Debug.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace qb {

namespace {

void ReadPositive(const char* name, size_t& setting)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return;
    const std::string_view text(value);
    size_t number = 0;
    // from_chars stops at the first character it cannot use, so the end is compared too: "64k"
    // parses 64 but is refused. A minus sign, a leading space or an overflow is refused as well.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && number > 0)
        setting = number;
    else
        engine::Debug::LogError(std::string(name) + " is not a positive whole number: " + std::string(text));
}

}

bool NetworkSettings::IsValidProofKey(std::string_view key)
{
    // Uppercase digits are refused, so one key has a single spelling.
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
    ReadPositive("QB_MAX_MESSAGE_BYTES", settings.maxMessageBytes);
    ReadPositive("QB_MAX_MESSAGE_DEPTH", settings.maxMessageDepth);
    if (const char* timeout = std::getenv("QB_REPLY_TIMEOUT_SECONDS"); timeout && *timeout) {
        const std::string_view text(timeout);
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // 3600 is accepted and 0 is not. NaN fails the first comparison and infinity the second.
        if (error == std::errc() && end == text.data() + text.size() && value > 0 && value <= 3600)
            settings.replyTimeoutSeconds = value;
        else
            engine::Debug::LogError("QB_REPLY_TIMEOUT_SECONDS is not a number of seconds between 0 and 3600: " + std::string(text));
    }
    return settings;
}

NetworkSettings& NetworkSettings::Current()
{
    // Initialized on the first call, so later changes to the environment have no effect. The
    // reference is mutable, and a change through it is seen by every user.
    static NetworkSettings settings = FromEnvironment();
    return settings;
}

}

// Fuzzes what the client does with bytes from the server: framing at zero bytes with
// the size cap, UTF-8 decoding, parsing, and delivery to a listener that reads the
// message the way the dispatchers do. The first byte picks the size of each read.

#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "protocol/MessageFramer.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "protocol/ServerMessage.h"
#include "foundation/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr size_t MaxMessageBytes = 64 * 1024;

void ReadLikeADispatcher(const nlohmann::json& message)
{
    using qb::JsonExtensions;
    try {
        const std::string code = JsonExtensions::GetString(message, "_c", "");
        const int result = qb::Helpers::GetResult(message);
        const float delay = JsonExtensions::GetDelay(message);
        (void)result;
        (void)delay;
        if (code == "g_6") {
            JsonExtensions::GetInt(message, "card_id");
            JsonExtensions::GetInt(message, "pos");
            JsonExtensions::GetBool(message, "game_ended", false);
            if (const auto* hand = JsonExtensions::TryGetJson(message, "hand"))
                (void)hand->size();
        } else if (code == "us_2" || code == "sy_4") {
            qb::Helpers::IsSuccess(message);
            JsonExtensions::GetLong(message, "chips", 0);
            JsonExtensions::TryGetString(message, "ch_id");
        }
    } catch (const nlohmann::json::exception&) {
        // A dispatcher logs a missing or mistyped key and carries on.
    }
}

void Deliver(std::string_view bytes)
{
    std::string text = qb::DecodeUtf8(bytes);
    std::erase(text, '\0');
    std::string failure;
    if (auto message = qb::ParseServerMessage(text, qb::NetworkSettings::DefaultMaxMessageDepth, failure))
        qb::NetworkManager::OnReadMessage.Raise(*message);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QB_LOG_LEVEL", "off", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto subscription = qb::NetworkManager::OnReadMessage.Subscribe(ReadLikeADispatcher);
    if (size == 0)
        return 0;
    const size_t readSize = 1 + data[0] % 97;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    qb::MessageFramer framer(MaxMessageBytes);
    while (!rest.empty()) {
        const auto read = rest.substr(0, readSize);
        rest.remove_prefix(read.size());
        if (framer.Feed(read, Deliver) == qb::MessageFramer::Status::Oversized)
            return 0;
    }
    if (framer.HasRemainder())
        Deliver(framer.TakeRemainder());
    return 0;
}

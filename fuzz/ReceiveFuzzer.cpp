// Fuzzes what the client does with bytes from the server, along the receive path it
// uses on the wire: framing at zero bytes with the size cap, UTF-8 decoding, then the
// connection's own delivery (depth limit, parse, unknown codes) to the game and user
// dispatchers with the table model live. The first byte picks the size of each read;
// the frames after the bytes let delayed table messages apply.

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "foundation/Utf8.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "protocol/MessageFramer.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr size_t MaxMessageBytes = 64 * 1024;
constexpr double SecondsAfterTheBytes = 3.0;

// A fresh client for every input, so a crash reproduces from its input alone.
qb::ServerConnection::Listener& StartClient()
{
    engine::Application::ResetForTests();
    auto* systems = engine::GameObject::Create("Systems");
    auto* network = systems->AddComponent<qb::NetworkManager>();
    auto* timer = systems->AddComponent<qb::TurnController>();
    systems->AddComponent<qb::ActionDispatcher>();
    systems->AddComponent<qb::UserActionDispatcher>();
    if (auto* game = qb::GameManager::Instance())
        game->SetTurnController(timer);
    engine::ManualClock().Step();
    return *network;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QB_LOG_LEVEL", "off", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto& client = StartClient();
    auto deliver = [&](std::string_view bytes) { client.MessageReceived(qb::DecodeUtf8(bytes)); };
    const size_t readSize = 1 + data[0] % 97;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    qb::MessageFramer framer(MaxMessageBytes);
    while (!rest.empty()) {
        const auto read = rest.substr(0, readSize);
        rest.remove_prefix(read.size());
        if (framer.Feed(read, deliver) == qb::MessageFramer::Status::Oversized)
            break;
    }
    // As on the wire, an unterminated tail at the end is discarded.
    engine::ManualClock().Advance(SecondsAfterTheBytes);
    engine::Application::ResetForTests();
    return 0;
}

// The receive path against a bare baseline, on a stream of typical "g_6" replies cut
// into 8192-byte reads. The path: framing at zero bytes, UTF-8 decoding, the hand-off
// through the main-thread queue and parsing. The baseline: memchr and parse in place.

#include "engine/MainThread.h"
#include "protocol/MessageFramer.h"
#include "net/ServerConnection.h"
#include "protocol/NetworkSettings.h"
#include "protocol/ServerMessage.h"
#include "foundation/Utf8.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

namespace {

// Both benchmarks report their items as iterations times this count, which holds because Stream()
// appends exactly this many replies.
constexpr size_t MessagesPerStream = 512;

std::string ThrowReply(size_t index)
{
    // The index varies the reply while keeping it valid JSON: index 53 gives pos 1, card_id 1 and
    // next_pos 0.
    return R"({"_c":"g_6","result":0,"__d":0.4,"pos":)" + std::to_string(index % 2) + R"(,"card_id":)"
        + std::to_string(index % 52) + R"(,"cards_left":21,"nc":3731,"next_pos":)" + std::to_string((index + 1) % 2)
        + R"(,"passable":[0,1],"game_ended":false,"hand":[0,5,13,18,26,31,39,44,52,7]})";
}

const std::string& Stream()
{
    // Built on the first call and shared by both benchmarks, so they read the same bytes and
    // neither builds them inside its timed loop.
    static const std::string stream = [] {
        std::string bytes;
        // The terminator is built with an explicit length, because appending the literal "\0"
        // would add nothing.
        for (size_t i = 0; i < MessagesPerStream; ++i)
            bytes += ThrowReply(i) + std::string(1, '\0');
        return bytes;
    }();
    return stream;
}

void ReceivePath(benchmark::State& state)
{
    const std::string& stream = Stream();
    // One framer serves all the passes. The stream ends with a zero byte, so no partial message is
    // carried from one pass into the next.
    qb::MessageFramer framer(1024 * 1024);
    size_t parsed = 0;
    for (auto _ : state) {
        for (size_t offset = 0; offset < stream.size(); offset += qb::ServerConnection::BufferSize) {
            std::string_view read(stream.data() + offset, std::min(qb::ServerConnection::BufferSize, stream.size() - offset));
            framer.Feed(read, [&](std::string_view bytes) {
                // The job holds a reference to the local counter, so it has to run before this
                // function returns; the Drain after each read sees to that.
                engine::MainThread::Post([text = qb::DecodeUtf8(bytes), &parsed] {
                    std::string failure;
                    if (auto message = qb::ParseServerMessage(text, qb::NetworkSettings::DefaultMaxMessageDepth, failure))
                        parsed += message->size();
                });
            });
            engine::MainThread::Drain();
        }
    }
    benchmark::DoNotOptimize(parsed);
    state.SetItemsProcessed(int64_t(state.iterations() * MessagesPerStream));
    state.SetBytesProcessed(int64_t(state.iterations() * stream.size()));
}

void MemchrAndParseBaseline(benchmark::State& state)
{
    const std::string& stream = Stream();
    size_t parsed = 0;
    for (auto _ : state) {
        const char* at = stream.data();
        const char* end = at + stream.size();
        while (at < end) {
            // The search cannot come back null: at is before end, and the stream's last byte is a
            // zero.
            const char* zero = static_cast<const char*>(std::memchr(at, '\0', size_t(end - at)));
            parsed += nlohmann::json::parse(at, zero).size();
            at = zero + 1;
        }
    }
    benchmark::DoNotOptimize(parsed);
    state.SetItemsProcessed(int64_t(state.iterations() * MessagesPerStream));
    state.SetBytesProcessed(int64_t(state.iterations() * stream.size()));
}

BENCHMARK(ReceivePath);
BENCHMARK(MemchrAndParseBaseline);

}

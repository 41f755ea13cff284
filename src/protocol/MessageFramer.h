#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace qb {

// Cuts a byte stream into messages at zero bytes. A message may span any number
// of reads, and one read may hold many messages; bytes after the last zero byte
// wait for the next read. A message that grows past the cap without its zero
// byte is refused: the stream is then unusable and the caller drops it.
class MessageFramer final {
public:
    static constexpr char TerminateCharacter = '\0';

    explicit MessageFramer(size_t maxMessageBytes) : _maxMessageBytes(maxMessageBytes) {}

    enum class Status { Ok, Oversized };

    // Calls onMessage(std::string_view) once per completed message, in stream order.
    // The view is valid only during the call.
    template <typename OnMessage>
    Status Feed(std::string_view bytes, OnMessage&& onMessage);

    bool HasRemainder() const { return !_pending.empty(); }
    // The unterminated bytes at the end of the stream; empties the framer.
    std::string TakeRemainder() { return std::exchange(_pending, {}); }
    size_t MaxMessageBytes() const { return _maxMessageBytes; }

private:
    size_t _maxMessageBytes;
    std::string _pending;
};

template <typename OnMessage>
MessageFramer::Status MessageFramer::Feed(std::string_view bytes, OnMessage&& onMessage)
{
    while (!bytes.empty()) {
        const size_t end = bytes.find(TerminateCharacter);
        const size_t take = end == std::string_view::npos ? bytes.size() : end;
        if (_pending.size() + take > _maxMessageBytes) {
            _pending.clear();
            return Status::Oversized;
        }
        if (end == std::string_view::npos) {
            _pending.append(bytes);
            return Status::Ok;
        }
        if (_pending.empty()) {
            onMessage(bytes.substr(0, end));
        } else {
            _pending.append(bytes.substr(0, end));
            onMessage(std::string_view(_pending));
            _pending.clear();
        }
        bytes.remove_prefix(end + 1);
    }
    return Status::Ok;
}

}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qb {

// Settings of the connection that come from outside the code: the environment
// (QB_PROOF_KEY, QB_MAX_MESSAGE_BYTES, QB_MAX_MESSAGE_DEPTH, QB_REPLY_TIMEOUT_SECONDS) or the defaults below. The proof key is
// shared with the development server and is never written to the log.
struct NetworkSettings final {
    static constexpr std::string_view DevelopmentProofKey { "7c3e9a1f5b2d4086c1e8f3a9b6d2047e" };
    static constexpr size_t DefaultMaxMessageBytes { 1024 * 1024 };
    // Deeper messages are refused when they are parsed: the values they would build
    // overflow the stack when they are copied or destroyed.
    static constexpr size_t DefaultMaxMessageDepth { 64 };
    static constexpr double DefaultReplyTimeoutSeconds { 8 };

    std::string proofKey { DevelopmentProofKey };
    size_t maxMessageBytes { DefaultMaxMessageBytes };
    size_t maxMessageDepth { DefaultMaxMessageDepth };
    // How long the device check, the authorization and the resume wait for their reply.
    double replyTimeoutSeconds { DefaultReplyTimeoutSeconds };

    // Reads the environment; a malformed value is logged (never its text) and the default kept.
    static NetworkSettings FromEnvironment();
    static bool IsValidProofKey(std::string_view key);

    // The settings in use by this process; read from the environment on first use.
    static NetworkSettings& Current();
};

}

/*
 * Checks nesting on the raw text, then parses, and turns each refusal into nullopt with a reason.
 */
#include "protocol/ServerMessage.h"

#include "engine/JsonDepth.h"

namespace qb {

std::optional<nlohmann::json> ParseServerMessage(std::string_view text, size_t maxDepth, std::string& failure)
{
    // Counted before parsing, so an overly deep text is refused before a tree is built from it.
    if (engine::JsonNestsDeeperThan(text, maxDepth)) {
        failure = "the message nests deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        auto message = nlohmann::json::parse(text);
        // Valid JSON such as [1] or 5 parses but is refused here.
        if (message.is_object())
            return message;
        failure = "the message is not a JSON object";
    } catch (const nlohmann::json::parse_error& error) {
        failure = "parse error " + std::to_string(error.id) + " at byte " + std::to_string(error.byte);
    } catch (const nlohmann::json::exception& error) {
        // For example a number too large for a double.
        failure = "JSON error " + std::to_string(error.id);
    }
    return std::nullopt;
}

}

#include "protocol/ServerMessage.h"

#include "engine/Debug.h"

#include <string>

namespace qb {

std::optional<nlohmann::json> ParseServerMessage(std::string_view text)
{
    try {
        auto message = nlohmann::json::parse(text);
        if (message.is_object())
            return message;
        engine::Debug::LogError("ParseException with split: the message is not a JSON object");
    } catch (const nlohmann::json::parse_error& error) {
        engine::Debug::LogError("ParseException with split: parse error " + std::to_string(error.id) + " at byte "
            + std::to_string(error.byte));
    } catch (const nlohmann::json::exception& error) {
        // For example a number too large for a double.
        engine::Debug::LogError("ParseException with split: JSON error " + std::to_string(error.id));
    }
    return std::nullopt;
}

}

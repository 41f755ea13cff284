#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace qb {

// The action code of an incoming message, or empty when it has none.
inline std::string_view MessageCode(const nlohmann::json& message)
{
    if (!message.is_object())
        return {};
    const auto code = message.find("_c");
    return code != message.end() && code->is_string() ? std::string_view(code->get_ref<const std::string&>()) : std::string_view {};
}

}

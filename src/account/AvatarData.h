#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qb {

// One selectable avatar of the server's catalogue.
struct AvatarData {
    int Id { -1 };
    std::string SpriteName;
    int Price { 0 };
    std::string PriceCurrency;
    int Order { 0 };

    // Every key is required; a missing or mistyped one throws.
    static AvatarData FromJson(const nlohmann::json& json);
    // Parses in array order; a failing element is logged and ends the list there.
    static std::vector<AvatarData> FromJArray(const nlohmann::json& array);
    static AvatarData CreateDefault();
};

}

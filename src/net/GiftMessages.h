#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace qb {

// One gift of the server's catalogue, as the authorize reply's "gift_list" holds it.
struct GiftData final {
    // Shown for a gift whose sprite name is not a plain file name.
    static constexpr const char* UnknownGiftPath = "Sprites/Gifts/unknown_gift";

    int Id { 0 };
    std::string Name;
    std::string SpriteName;
    int Price { 0 };
    std::string Category;

    // The picture's resource path. The sprite name comes from the server, so it becomes
    // part of a path only when it is a plain name; anything else shows the unknown gift.
    std::string AssetPath() const;
    static bool IsPlainName(std::string_view name);

    // Every key is required.
    static GiftData FromJson(const nlohmann::json& object);
    // Reads in order and stops at the first entry that fails (logged), keeping those read.
    static std::vector<GiftData> FromJArray(const nlohmann::json& array);
};

}

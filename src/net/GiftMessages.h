#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The gift records the dispatchers read from the server's messages; the gift catalogue
// and the table's gifts only ever see records that were read.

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

// A successful "tb_3": a gift went from one player at the table to another; the sender and
// the receiver both hear it.
struct GiftSent final {
    // -1 when the message names none, which no gift of the catalogue matches.
    int GiftId { -1 };
    int ReceiverId { 0 };
    int SenderId { 0 };

    // Both player ids are required.
    static GiftSent FromJson(const nlohmann::json& message);
};

}

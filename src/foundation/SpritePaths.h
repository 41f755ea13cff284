#pragma once

#include <string>
#include <string_view>

namespace qb {

// The resource paths of the sprites the screens load. "@0,5x" and "@0,25x" name the
// half-size and quarter-size variants (with a comma).
struct SpritePaths final {
    enum class ChestSize { Large, Normal, Small };

    static constexpr const char* DefaultAvatar = "Sprites/Avatars/Avatar-Default";
    static constexpr const char* UnknownLeagueBadge = "league_badge_unknown";

    static std::string Avatar(int avatarId) { return "Sprites/Avatars/Avatar-" + std::to_string(avatarId); }
    static std::string AvatarBySpriteName(std::string_view spriteName) { return "Sprites/Avatars/" + std::string(spriteName); }

    static std::string Chest(int tier, ChestSize size)
    {
        const std::string path = "Sprites/Chests/chest_tier_" + std::to_string(tier);
        switch (size) {
        case ChestSize::Large: return path;
        case ChestSize::Normal: return path + "@0,5x";
        case ChestSize::Small: return path + "@0,25x";
        }
        return path;
    }

    static std::string Saloon(int saloonId) { return "Sprites/Lobby/Saloons/saloon_" + std::to_string(saloonId) + "@0,5x"; }
    // n from 1 to 4.
    static std::string SaloonTableContainer(int n)
    {
        return "Sprites/Lobby/Saloons/saloon_table_container_" + std::to_string(n) + "@0,5x";
    }
    static std::string SaloonTableItemBackground(int saloonId)
    {
        return "Sprites/Lobby/Saloons/saloon_table_item_bg_" + std::to_string(saloonId) + "@0,5x";
    }
    static std::string TemplateRenderer(int id) { return "Sprites/Lobby/Saloons/template_renderer_" + std::to_string(id) + "@0,5x"; }

    // Letters, digits, "_", "-" and "." without "..": a name from the server that cannot
    // reach outside its folder.
    static bool IsPlainName(std::string_view name)
    {
        if (name.empty() || name.find("..") != std::string_view::npos)
            return false;
        for (char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
                return false;
        return true;
    }

    // A badge name that is not a plain name (none, for no division) gives the unknown badge.
    static std::string LeagueBadge(std::string_view badgeName)
    {
        return "Sprites/Leagues/" + std::string(IsPlainName(badgeName) ? badgeName : UnknownLeagueBadge);
    }
    static std::string GiftItem(std::string_view spriteName) { return "Sprites/Gifts/Items/" + std::string(spriteName) + "@0,5x"; }
};

}

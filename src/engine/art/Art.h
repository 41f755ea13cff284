#pragma once

#include "engine/Sprite.h"

#include <string>

namespace engine {

// The client's own pictures, drawn by code at start-up and registered as sprites:
// 54 card faces and a back, the felt table, a seat frame, chips and an avatar per id.
class Art final {
public:
    static constexpr int CardWidth = 240;
    static constexpr int CardHeight = 336;
    static constexpr int AvatarSize = 256;
    static constexpr int AvatarCount = 24; // ids 0 to 23 besides the default

    // Card ids as the table uses them: 0-12 hearts, 13-25 spades, 26-38 diamonds,
    // 39-51 clubs (ace to king), 52 and 53 the jokers.
    static std::string CardPath(int cardId) { return "Sprites/Cards/card_" + std::to_string(cardId); }
    static constexpr const char* CardBackPath = "Sprites/Cards/card_back";
    static constexpr const char* FeltPath = "Sprites/Table/felt";
    static constexpr const char* SeatFramePath = "Sprites/Table/seat_frame";
    // Chips by colour index 0 to 4: white, red, blue, green, black.
    static std::string ChipPath(int colour) { return "Sprites/Table/chip_" + std::to_string(colour); }
    static constexpr int ChipColours = 5;
    static std::string AvatarPath(int avatarId) { return "Sprites/Avatars/Avatar-" + std::to_string(avatarId); }
    static constexpr const char* DefaultAvatarPath = "Sprites/Avatars/Avatar-Default";

    static Sprite Card(int cardId);
    static Sprite CardBack();
    static Sprite Felt(int width = 1920, int height = 1080);
    static Sprite SeatFrame();
    static Sprite Chip(int colour);
    // A face for any avatar id, the same each time; registered under the avatar path.
    static Sprite Avatar(int avatarId);
    static Sprite DefaultAvatar();

    // Registers every picture above (avatars 0 to AvatarCount - 1 and the default), each
    // drawn when it is first loaded.
    static void RegisterAll();
};

}

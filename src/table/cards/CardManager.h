#pragma once

#include "engine/Sprite.h"
#include "foundation/MonoSingleton.h"

#include <array>
#include <bitset>
#include <memory>

namespace qb {

// The 54 card faces in card-id order and the card back, each loaded from the card art
// the first time it is asked for, so that only the faces dealt are drawn.
class CardManager final : public MonoSingleton<CardManager> {
public:
    static constexpr int FaceCount = 54;

    // The face of id mod 54; a negative id reads as card 0.
    std::shared_ptr<const engine::Sprite> GetSpriteWithId(int id);
    std::shared_ptr<const engine::Sprite> GetFlippedSprite();

private:
    std::array<std::shared_ptr<const engine::Sprite>, FaceCount> _sprites;
    std::shared_ptr<const engine::Sprite> _flippedSprite;
    // Faces (and, last, the back) already asked of the art, found or not: a missing one is
    // reported once.
    std::bitset<FaceCount + 1> _asked;
};

}

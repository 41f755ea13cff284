#pragma once

#include "engine/Sprite.h"
#include "foundation/MonoSingleton.h"

#include <array>
#include <memory>

namespace qb {

// The 54 card faces in card-id order and the card back, loaded once from the card art.
class CardManager final : public MonoSingleton<CardManager> {
public:
    static constexpr int FaceCount = 54;

    // The face of id mod 54; a negative id reads as card 0.
    std::shared_ptr<const engine::Sprite> GetSpriteWithId(int id);
    std::shared_ptr<const engine::Sprite> GetFlippedSprite();

private:
    void LoadOnce();

    std::array<std::shared_ptr<const engine::Sprite>, FaceCount> _sprites;
    std::shared_ptr<const engine::Sprite> _flippedSprite;
    bool _loaded { false };
};

}

#pragma once

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/Tween.h"

namespace engine {
class SpriteRenderer;
}

namespace qb {

// The light band that sweeps once across a card (the knock or gin card in the middle of
// its flight), drawn by the shine sprite's "_ShineLocation".
class ShiningCard final : public engine::Component {
public:
    static constexpr float DurationShine = 1;
    static constexpr const char* ShineLocation = "_ShineLocation";

    void SetShiningSprite(engine::SpriteRenderer* sprite) { _shiningSprite = sprite; }
    // Puts the band back to its start, then sets the sweep off; gives the sweep's tween
    // without waiting for it.
    engine::Task<engine::Tween> Shine();

private:
    engine::SpriteRenderer* _shiningSprite { nullptr };
};

}

#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace qb {

class Avatar;

// Builds one seat of the table screen with its turn bar, chip and point animator, chat
// balloon, emoji and gift places, empty-seat strips and invite button. The player's own
// seat shows its balloon above, the opponent's below.
struct SeatBuilder final {
    static constexpr engine::Vector2 Size { 480, 150 };

    static Avatar* Build(engine::GameObject* parent, bool isPlayersAvatar, engine::Vector2 anchor, engine::Vector2 position);
};

}

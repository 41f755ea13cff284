#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace qb {

class Card;

// The card object every pile, hand and reveal copies: a sorting group holding the face
// and the back drawn back to back, the three meld highlights, the disabler overlay, the
// stock count label, the electricity of the finishing throw and the shine.
struct CardTemplate final {
    // Local units; the card's own scale (Card::ShrunkScale) makes it smaller on the table.
    static constexpr engine::Vector2 FaceSize { 3.48f, 4.88f };
    // The narrow collider of a fan card under its right-hand neighbour: its left strip.
    static constexpr engine::Vector2 PartialColliderSize { 1.6f, 4.88f };
    static constexpr engine::Vector2 PartialColliderOffset { -1.03f, 0 };

    // A new card under parent (a root when none), at a world position and rotation.
    static Card* Instantiate(engine::GameObject* parent, engine::Vector3 position = {}, engine::Vector3 rotation = {});
    // The plain card back that flies to the opponent's seat when they take from the stock.
    static engine::GameObject* InstantiateBack(engine::GameObject* parent);
};

}

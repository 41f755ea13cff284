#pragma once

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}

namespace qb {

class EndingAnimation;
class Hand;
class TableSeat;

// What the reveal needs of the table around it: the hand's object, the two seat widgets
// (canvas rectangles, each with its seat's part) and the canvas for the reveal's shade.
struct EndingSceneParts {
    engine::Transform* hand { nullptr };
    engine::RectTransform* avatarPlayer { nullptr };
    engine::RectTransform* avatarOpponent { nullptr };
    TableSeat* seatPlayer { nullptr };
    TableSeat* seatOpponent { nullptr };
    engine::GameObject* canvas { nullptr };
    Hand* handCards { nullptr };
};

// The reveal's world objects under the table's world root (the camera shows y -10 to 10):
// the player's rows across the lower half, the opponent's across the upper half, both
// deadwood rows ending at x 13, the count labels right of them and the bonus captions.
EndingAnimation* BuildEndingAnimation(engine::GameObject* worldRoot, const EndingSceneParts& parts);

}

#pragma once

#include "engine/Math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}

namespace qb {

class CameraManager;
class Deck;
class FinishingThrowAnimation;
class TableEnvironmentController;
class TableOutsideGlowAnimation;

// The card table in the world, as the table screen shows it: the main camera with its
// three set-ups, the felt, the stock, the discard pile's place, the hand's anchor and
// the seat points cards fly to and from. The hand and the discard pile put their own
// components on the objects named here.
struct TableWorld {
    // World places (the camera's default view shows y -10 to 10).
    static constexpr engine::Vector3 StockPosition { -2.4f, 2.6f, 0 };
    static constexpr engine::Vector3 DiscardPosition { 2.4f, 2.6f, 0 };
    static constexpr engine::Vector3 HandPosition { 0, -7.2f, 0 };
    static constexpr engine::Vector3 EnemySeatPosition { 0, 8.6f, 0 };
    static constexpr engine::Vector3 PlayerSeatPosition { -12.5f, -7.6f, 0 };
    static constexpr engine::Vector3 PlayerWaitingPosition { 0, -3.5f, 0 };
    static constexpr float DefaultLens = 10;

    engine::GameObject* root { nullptr };
    engine::Camera* camera { nullptr };
    CameraManager* cameras { nullptr };
    engine::GameObject* felt { nullptr };
    Deck* deck { nullptr };
    // The discard pile's object and the parent of its cards (also the throw's target).
    engine::Transform* discardArea { nullptr };
    engine::Transform* discardContainer { nullptr };
    engine::Transform* hand { nullptr };
    engine::Transform* throwArea { nullptr };
    engine::Transform* dealStartArea { nullptr };
    engine::Transform* enemyAvatarPosition { nullptr };
    engine::Transform* playerAvatarPosition { nullptr };
    engine::Transform* playerWaitingPosition { nullptr };
    // Where cards thrown from a seat fly above the table.
    engine::Transform* animationLayer { nullptr };
    FinishingThrowAnimation* finishingThrow { nullptr };
    TableOutsideGlowAnimation* glow { nullptr };
    TableEnvironmentController* environment { nullptr };
};

// Builds the table's world under one root object "Table World"; the camera's lens
// widens on screens narrower than 1.7 : 1 (set the screen size first).
TableWorld BuildTableWorld();

}

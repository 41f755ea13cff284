#pragma once

#include "engine/Event.h"
#include "table/model/GameState.h"
#include "ui/IStartable.h"

namespace engine {
class RectTransform;
class Transform;
}

namespace qb {

// Puts the two seat avatars of the screen over their places on the table: the player's
// in the middle while waiting for the game, at the seat during play.
class AvatarPositioner final : public IStartable {
public:
    engine::Transform* playerAvatarPosition { nullptr };
    engine::Transform* playerWaitingPosition { nullptr };
    engine::Transform* enemyAvatarPosition { nullptr };
    engine::RectTransform* avatarPlayer { nullptr };
    engine::RectTransform* avatarEnemy { nullptr };

protected:
    void WhenAwake() override { }
    void WhenStarted() override;
    void WhenAddedToScene() override { }
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void OnStateChanged(GameState state);
    static void Place(engine::RectTransform* avatar, engine::Transform* point);

    engine::SubscriptionSet _subscriptions;
};

}

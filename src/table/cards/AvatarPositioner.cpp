/*
 * Moves the two avatars to the screen points of their table places. Start puts the player at the
 * waiting place; from enabling on, the game-start and state-change events move both again through
 * Place.
 */
#include "table/cards/AvatarPositioner.h"

#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "table/model/GameManager.h"

namespace qb {

void AvatarPositioner::Place(engine::RectTransform* avatar, engine::Transform* point)
{
    if (!avatar || !point)
        return;
    // A tween still running on the avatar would overwrite the position set below.
    engine::Tweens::KillTarget(avatar);
    engine::Vector2 screen = Helpers::GetScreenPosFromWorld(point);
    avatar->SetPosition({ screen.x, screen.y, 0 });
}

void AvatarPositioner::WhenStarted()
{
    Place(avatarPlayer, playerWaitingPosition);
    Place(avatarEnemy, enemyAvatarPosition);
}

void AvatarPositioner::WhenEnabled()
{
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] {
        Place(avatarPlayer, playerAvatarPosition);
        Place(avatarEnemy, enemyAvatarPosition);
    });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
}

void AvatarPositioner::OnStateChanged(GameState state)
{
    // Unstated needs no GameManager, while the playing test does. In other states both avatars
    // stay where they are.
    auto* game = GameManager::Instance();
    if (state == GameState::Unstated)
        Place(avatarPlayer, playerWaitingPosition);
    else if (game && game->InPlayingState())
        Place(avatarPlayer, playerAvatarPosition);
    else
        return;
    Place(avatarEnemy, enemyAvatarPosition);
}

}

/*
 * Forwards two static ending events to the game manager while the component is enabled, looking
 * the manager up at each event, so an event without one is dropped.
 */
#include "table/ending/EndingRelay.h"

#include "table/ending/EndingAnimation.h"
#include "table/ending/PostGame.h"
#include "table/model/GameManager.h"

namespace qb {

void EndingRelay::OnEnable()
{
    _subscriptions += EndingAnimation::OnAnimationEnded.Subscribe([] {
        if (auto* game = GameManager::Instance())
            game->OnEndingAnimationEnded();
    });
    _subscriptions += PostGame::OnAnimationComplete.Subscribe([] {
        if (auto* game = GameManager::Instance())
            game->OnPostGameAnimationComplete();
    });
}

}

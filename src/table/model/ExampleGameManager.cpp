/*
 * Runs a small state machine in which Starting leads through both spawning states to HeroTurn
 * within one call.
 */
#include "table/model/ExampleGameManager.h"

#include <stdexcept>

namespace qb {

void ExampleGameManager::ChangeState(ExampleGameState newState)
{
    OnBeforeStateChanged.Raise(newState);
    _state = newState;
    switch (newState) {
    case ExampleGameState::Starting:
        ChangeState(ExampleGameState::SpawningHeroes);
        break;
    case ExampleGameState::SpawningHeroes:
        ChangeState(ExampleGameState::SpawningEnemies);
        break;
    case ExampleGameState::SpawningEnemies:
        ChangeState(ExampleGameState::HeroTurn);
        break;
    case ExampleGameState::HeroTurn:
    case ExampleGameState::EnemyTurn:
    case ExampleGameState::Win:
    case ExampleGameState::Lose:
        break;
    default:
        throw std::out_of_range("newState");
    }
    // Nested changes finish first, so after Starting this is raised for HeroTurn first and
    // Starting last, with _state already at HeroTurn.
    OnAfterStateChanged.Raise(newState);
}

}

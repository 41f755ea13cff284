/*
 * Start sends the first state through ChangeState, which announces the move on two events, and
 * State reads the stored value; the events are static, so all instances share one set of
 * subscribers.
 */
#pragma once

#include "engine/Event.h"

#include <cstdint>

namespace qb {

enum class ExampleGameState : int32_t {
    Starting = 0,
    SpawningHeroes = 1,
    SpawningEnemies = 2,
    HeroTurn = 3,
    EnemyTurn = 4,
    Win = 5,
    Lose = 6,
};

// A template of an event-publishing state machine; the table does not use it.
class ExampleGameManager final {
public:
    static inline engine::Event<ExampleGameState> OnBeforeStateChanged;
    static inline engine::Event<ExampleGameState> OnAfterStateChanged;

    void Start() { ChangeState(ExampleGameState::Starting); }
    void ChangeState(ExampleGameState newState);
    ExampleGameState State() const { return _state; }

private:
    ExampleGameState _state { ExampleGameState::Starting };
};

}

/*
 * Holds one state at a time and forwards each step to it. With no current state, every step does
 * nothing.
 */
#include "table/model/StateMachine.h"

namespace qb {

void StateMachine::Start()
{
    currentState = GetInitialState();
    if (currentState)
        currentState->Enter();
}

void StateMachine::Update()
{
    if (currentState)
        currentState->UpdateLogic();
}

void StateMachine::LateUpdate()
{
    if (currentState)
        currentState->UpdatePhysics();
}

void StateMachine::ChangeState(std::shared_ptr<BaseState> newState)
{
    if (currentState)
        currentState->Exit();
    // The old state's Exit runs before this, while it is still current. A null newState leaves the
    // machine idle.
    currentState = std::move(newState);
    if (currentState)
        currentState->Enter();
}

std::string StateMachine::DebugText() const
{
    const std::string content = currentState ? currentState->name : "(no current state)";
    return "<color='black'><size=40>" + content + "</size></color>";
}

}

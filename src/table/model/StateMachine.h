#pragma once

#include <memory>
#include <string>

namespace qb {

class StateMachine;

// A template of a state object with enter, update and exit steps.
class BaseState {
public:
    BaseState(std::string name, StateMachine& stateMachine) : name(std::move(name)), stateMachine(stateMachine) {}
    virtual ~BaseState() = default;

    virtual void Enter() { }
    virtual void UpdateLogic() { }
    virtual void UpdatePhysics() { }
    virtual void Exit() { }

    std::string name;
    StateMachine& stateMachine;
};

// Nothing drives it: a subclass supplies the initial state and calls the steps.
class StateMachine {
public:
    virtual ~StateMachine() = default;

    void Start();
    void Update();
    void LateUpdate();
    void ChangeState(std::shared_ptr<BaseState> newState);
    // The on-screen debug text, drawn at (10, 10) in a 200 by 100 rectangle.
    std::string DebugText() const;

    std::shared_ptr<BaseState> currentState;

protected:
    virtual std::shared_ptr<BaseState> GetInitialState() { return nullptr; }
};

}

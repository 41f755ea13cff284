/*
 * Checks the order of events in two small state handlers. The example manager changes state from
 * within a state change, so its notifications nest, while the state machine swaps shared state
 * objects and calls their exit and enter hooks.
 */
#include "table/model/ExampleGameManager.h"
#include "table/model/StateMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace qb {
namespace {

TEST(ExampleGameManagerTest, StartRunsTheNestedChainToHeroTurn)
{
    std::vector<int> before;
    std::vector<int> after;
    engine::SubscriptionSet subscriptions;
    subscriptions += ExampleGameManager::OnBeforeStateChanged.Subscribe([&](ExampleGameState state) { before.push_back(static_cast<int>(state)); });
    subscriptions += ExampleGameManager::OnAfterStateChanged.Subscribe([&](ExampleGameState state) { after.push_back(static_cast<int>(state)); });
    ExampleGameManager manager;
    manager.Start();
    EXPECT_EQ(before, (std::vector<int> { 0, 1, 2, 3 }));
    // The after events come in reverse because each state starts the next before its own change
    // has finished: 3 completes first and 0 last.
    EXPECT_EQ(after, (std::vector<int> { 3, 2, 1, 0 }));
    EXPECT_EQ(manager.State(), ExampleGameState::HeroTurn);
    // A value outside the enum must throw rather than be ignored.
    EXPECT_THROW(manager.ChangeState(static_cast<ExampleGameState>(9)), std::out_of_range);
}

class CountingState final : public BaseState {
public:
    using BaseState::BaseState;
    void Enter() override { ++entered; }
    void Exit() override { ++exited; }
    int entered { 0 };
    int exited { 0 };
};

TEST(StateMachineTest, ChangeExitsTheOldStateAndEntersTheNew)
{
    StateMachine machine;
    EXPECT_EQ(machine.DebugText(), "<color='black'><size=40>(no current state)</size></color>");
    auto first = std::make_shared<CountingState>("first", machine);
    auto second = std::make_shared<CountingState>("second", machine);
    machine.ChangeState(first);
    // The first change had no state to leave; this one must exit first once and enter second once.
    machine.ChangeState(second);
    EXPECT_EQ(first->entered, 1);
    EXPECT_EQ(first->exited, 1);
    EXPECT_EQ(second->entered, 1);
    EXPECT_EQ(machine.DebugText(), "<color='black'><size=40>second</size></color>");
}

}
}

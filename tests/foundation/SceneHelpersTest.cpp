/*
 * Checks the small scene helpers against real engine objects: destroying children, toggling
 * activity, re-enabling a button after a delay, and shifting a vector. Destruction and timers
 * unfold over frames, so the tests act, advance the engine with Step, and then look again. Handles
 * and the console show what became of objects that may be gone by then.
 */
#include "foundation/Helpers.h"
#include "foundation/TimerExtensions.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"

namespace qb {
namespace {

class SceneHelpersTest : public test::EngineTest {};

TEST_F(SceneHelpersTest, DestroyChildrenDestroysEveryChildAndItsChildren)
{
    auto* container = engine::GameObject::Create("List");
    // Handles can still be asked about an object after its destruction, which raw pointers would
    // not allow.
    std::vector<engine::Handle<engine::GameObject>> rows, items;
    for (int i = 0; i < 3; ++i) {
        rows.emplace_back(engine::GameObject::Create("Row", container));
        items.emplace_back(engine::GameObject::Create("Item", rows.back().Get()));
    }
    Helpers::DestroyChildren(container);
    // Handles read as destroyed at once, before a frame passes. The child count is checked after a
    // step.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(rows[i] || items[i]) << i; // every child and grandchild reads as destroyed
    Step();
    EXPECT_EQ(container->ChildCount(), 0u);
    EXPECT_FALSE(container->IsDestroyed());
}

TEST_F(SceneHelpersTest, SetActiveShowsAndHidesTheOwner)
{
    auto* object = engine::GameObject::Create("Panel");
    auto* button = object->AddComponent<engine::Button>();
    // The helper accepts a component or an object; given the button, it switches the object that
    // owns it.
    Helpers::SetActive(button, false);
    EXPECT_FALSE(object->ActiveSelf());
    Helpers::SetActive(object, true);
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(SceneHelpersTest, DelayedInteractableWaitsGameTime)
{
    auto* button = engine::GameObject::Create("Claim")->AddComponent<engine::Button>();
    TimerExtensions::DelayedInteractableIn(button, 2);
    EXPECT_FALSE(button->Interactable());
    engine::Time::SetTimeScale(0);
    Step(300); // no game time passes while the game is paused
    EXPECT_FALSE(button->Interactable());
    engine::Time::SetTimeScale(1);
    // The two steps bracket the two-second delay: still off after 110 frames, on by 125. That fits
    // a frame of between 0.016 and 0.018 seconds, and shows that the 300 paused frames added
    // nothing.
    Step(110);
    EXPECT_FALSE(button->Interactable());
    Step(15);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(SceneHelpersTest, DelayedInteractableToleratesADestroyedButton)
{
    auto* object = engine::GameObject::Create("Claim");
    TimerExtensions::DelayedInteractableIn(object->AddComponent<engine::Button>(), 1);
    engine::Destroy(object);
    // At that frame length one second ends by frame 63, so 120 frames take the timer well past its
    // end with the button gone.
    Step(120);
    EXPECT_EQ(Console().Count(engine::LogLevel::Exception), 0u);
}

TEST(HelpersTest, AppendX)
{
    // The amount is added to x, 1 + 4 = 5, and y and z stay as they were.
    EXPECT_EQ(Helpers::AppendX({ 1, 2, 3 }, 4), (engine::Vector3 { 5, 2, 3 }));
}

}
}

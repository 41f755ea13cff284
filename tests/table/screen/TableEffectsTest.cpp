// The turn and table lights and the state-driven visibility of table elements.
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "table/screen/GameStateVisibility.h"
#include "table/screen/TableLighting.h"
#include "table/screen/TableScreenFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::test {
namespace {

// Adds effect components to bare objects in a joined game and drives them by state changes and
// events. Values read straight after a change show what happens at once; those read after Run show
// where an animation ends.
class TableEffectsTest : public TableScreenFixture {
protected:
    // The sprite is added before the component under test, which can then find it on its own
    // object. Its alpha of 0.8 is neither 0 nor 1, so a test can tell the scene's own value from a
    // full fade.
    template <class T>
    T* Make(const char* name, bool sprite = true)
    {
        auto* object = engine::GameObject::Create(name);
        if (sprite)
            object->AddComponent<engine::SpriteRenderer>()->SetColor({ 1, 0.9f, 0.5f, 0.8f });
        return object->AddComponent<T>();
    }
    static float Alpha(const engine::Component* component) { return component->GetComponent<engine::SpriteRenderer>()->GetColor().a; }
};

TEST_F(TableEffectsTest, TheTurnGlowPopsOncePerSeatAndGoesDarkBetweenHands)
{
    auto* glow = Make<TableTurnGlow>("Glow");
    auto* own = engine::GameObject::Create("Own");
    auto* other = engine::GameObject::Create("Other");
    engine::Transform::Of(other)->SetPosition({ 0, 3, 0 });
    // The seats and the scale are filled in before the first frame, ahead of any hand that would
    // light the glow.
    glow->pos0 = engine::Transform::Of(own);
    glow->pos1 = engine::Transform::Of(other);
    glow->scale0 = { 2, 2, 2 };
    Step();
    EXPECT_EQ(Alpha(glow), 0);
    JoinTable(true);
    StartHand(2, 0);
    EXPECT_EQ(glow->Seat(), 0);
    Run(1);
    const auto grown = engine::Transform::Of(glow->Owner())->LocalScale();
    // After a second the growth is over: the glow has the scale given for seat 0 and the alpha its
    // sprite began with, not full opacity.
    EXPECT_FLOAT_EQ(grown.x, 2);
    EXPECT_FLOAT_EQ(Alpha(glow), 0.8f);

    game->ChangeState(GameState::MyThrow);
    // This is read without a frame in between; a new pop would already have set the scale back.
    EXPECT_FLOAT_EQ(engine::Transform::Of(glow->Owner())->LocalScale().x, 2) << "same seat: no second pop";
    game->ChangeState(GameState::BetweenRounds);
    EXPECT_EQ(Alpha(glow), 0) << "dark at once";
    // The position is set before the state because the glow picks its seat when the state changes.
    // It then stands at the height of 3 given to the other seat.
    game->SetCurrentPos(1);
    game->ChangeState(GameState::EnemyTurn);
    EXPECT_EQ(glow->Seat(), 1);
    EXPECT_FLOAT_EQ(engine::Transform::Of(glow->Owner())->Position().y, 3);
}

TEST_F(TableEffectsTest, TheWarningGlowPulsesOnlyDuringThePlayersExtraTime)
{
    auto* object = engine::GameObject::Create("Warning");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* warning = object->AddComponent<TableWarningGlow>();
    Step();
    JoinTable(true);
    StartHand();
    // The event is raised directly, so the test need not wait for a normal turn to run out.
    TurnController::OnExtraTimeStartedForPlayer.Raise();
    Run(0.5);
    EXPECT_TRUE(warning->IsRunning());
    EXPECT_GT(group->Alpha(), 0);
    // Over two seconds of frames the pulse goes up and down through its dozen steps, no more.
    std::set<long> levels;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Rounding to a ten-thousandth merges values that differ only by float noise. Twelve steps
        // have thirteen levels, as both ends count, hence the + 1 below; a smooth fade would give
        // many more.
        levels.insert(std::lround(group->Alpha() * 1e4f));
    }
    EXPECT_EQ(levels.size(), size_t(TableWarningGlow::PulseSteps + 1));
    game->ChangeState(GameState::BetweenRounds);
    EXPECT_FALSE(warning->IsRunning());
    EXPECT_EQ(group->Alpha(), 0);
}

TEST_F(TableEffectsTest, TheTableLightsEndAtTheLatestWave)
{
    // The lights are counted when the object wakes: it is filled while inactive.
    auto* counted = engine::GameObject::Create("Lights");
    counted->SetActive(false);
    auto* wave = counted->AddComponent<TableLights>();
    for (int i = 0; i < 4; ++i)
        wave->spriteRenderers.emplace_back(engine::GameObject::Create("Light")->AddComponent<engine::SpriteRenderer>());
    counted->SetActive(true);
    Step();
    // The end of the game comes 0.1 seconds after its start, while the first wave is still
    // running. The later wave has to win on each light, or some would be lit again after going
    // dark.
    GameManager::OnGameStarted.Raise();
    Run(0.1);
    GameManager::OnGameFinished.Raise(std::make_shared<EndingResponse>());
    Run(1);
    for (auto& light : wave->spriteRenderers)
        EXPECT_EQ(light->GetColor().a, 0);
    GameManager::OnGameStarted.Raise();
    Run(1);
    // A lit light rests at a quarter of full opacity, so this is the finished state and not a wave
    // caught halfway.
    for (auto& light : wave->spriteRenderers)
        EXPECT_FLOAT_EQ(light->GetColor().a, 0.25f);
}

TEST_F(TableEffectsTest, ACanvasElementFadesOutInListedStatesAndBackInOthers)
{
    auto* object = engine::RectTransform::CreateObject("Element")->Owner();
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* visibility = object->AddComponent<GameStateVisibilityManagerUI>();
    visibility->hiddenInStates = { GameState::BetweenRounds, GameState::PostGame };
    Step();
    Run(0.5);
    EXPECT_TRUE(visibility->IsVisible());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    game->ChangeState(GameState::BetweenRounds);
    Run(0.2);
    // The second listed state arrives 0.2 seconds into the fade. It must neither restart it nor
    // bring the element back: 0.2 + 0.3 seconds in all are enough to reach zero.
    game->ChangeState(GameState::PostGame);
    Run(0.3);
    EXPECT_FALSE(visibility->IsVisible());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_TRUE(object->ActiveSelf()) << "hidden is transparent, not inactive";
    game->ChangeState(GameState::MyTurn);
    Run(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

TEST_F(TableEffectsTest, ASpriteKeepsItsSceneAlphaUntilTheFirstStateOutsideTheList)
{
    auto* visibility = Make<GameStateVisibilityManagerSpriteRenderer>("Sprite");
    visibility->hiddenInStates = { GameState::WinnerScreen };
    Step();
    // The first state is already a listed one, yet the sprite keeps its 0.8: it has not been shown
    // yet, so there is nothing to fade out.
    game->ChangeState(GameState::WinnerScreen);
    Run(1);
    EXPECT_FLOAT_EQ(Alpha(visibility), 0.8f);
    game->ChangeState(GameState::MyTurn);
    Run(1);
    // The first state outside the list fades the sprite to full opacity and not back to its 0.8.
    // From then on a listed state hides it as usual, which the last step shows.
    EXPECT_FLOAT_EQ(Alpha(visibility), 1);
    game->ChangeState(GameState::WinnerScreen);
    Run(1);
    EXPECT_FLOAT_EQ(Alpha(visibility), 0);
}

}
}

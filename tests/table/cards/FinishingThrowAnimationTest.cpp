/*
 * Exercises the closing effect of a hand: a dimmed backdrop, a burst of light and then the word
 * for gin or knock. Most tests raise the three throw events themselves, in the order started,
 * middle, landed, and advance the clock between them; the last one throws a real card. All share
 * one ending response, whose flag picks gin or knock and whose cancellation source can cut the
 * effect short. The interrupted and completed events are logged in order, since that order is part
 * of what is checked.
 */
#include "table/cards/CardsFixture.h"

#include "engine/ManualClock.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/WorldScene.h"
#include "engine/render/SdlRenderer.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/TableWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qb::test {
namespace {

class FinishingThrowAnimationTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        Destroy(camera->Owner());
        world = BuildTableWorld();
        effect = world.finishingThrow;
        Step();
        response = std::make_shared<EndingResponse>();
        // Each test gets a fresh source, because a cancelled one would cut the effect short from
        // the start.
        response->AnimationCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
        subscriptions += FinishingThrowAnimation::OnTextAnimationInterrupted.Subscribe([this] { events.push_back("interrupted"); });
        subscriptions += FinishingThrowAnimation::OnTextAnimationCompleted.Subscribe([this] {
            events.push_back("completed");
            completedAt = engine::Time::GameTime();
        });
    }

    const FinishingThrowAnimation::Parts& Parts() const { return effect->GetParts(); }
    static bool Shown(engine::GameObject* object) { return object->ActiveInHierarchy(); }

    // The three helpers pass no card, so the effect has to run from the response alone.
    void Started() { Card::OnFinishingThrowStarted.Raise(nullptr, response); }
    void Middle() { Card::OnFinishingThrowInMiddle.Raise(nullptr, response); }
    void Landed()
    {
        // The time is noted before the event is raised, because a cancelled effect can complete
        // inside that very call.
        landedAt = engine::Time::GameTime();
        Card::OnFinishingThrowCompleted.Raise(nullptr, response);
    }

    TableWorld world;
    FinishingThrowAnimation* effect { nullptr };
    std::shared_ptr<EndingResponse> response;
    engine::SubscriptionSet subscriptions;
    std::vector<std::string> events;
    double landedAt { 0 };
    double completedAt { -1 };
};

// The parameter is true for gin and false for knock.
class EndingKindTest : public FinishingThrowAnimationTest, public testing::WithParamInterface<bool> {};

TEST_P(EndingKindTest, ShowsOnlyItsOwnLightAndWordAndEndsTwoAndAHalfSecondsAfterTheLanding)
{
    const bool gin = GetParam();
    response->IsGin = gin;
    Started();
    engine::ManualClock().Advance(0.3);
    EXPECT_NEAR(Parts().bgSprite->Alpha(), FinishingThrowAnimation::BackgroundAlpha, 1e-3f);
    Middle();
    engine::ManualClock().Advance(0.5);
    EXPECT_EQ(Shown(Parts().ginParticleSystem), gin);
    EXPECT_EQ(Shown(Parts().knockParticleSystem), !gin);
    Landed();
    engine::ManualClock().Advance(1.0);
    EXPECT_EQ(Shown(Parts().ginImage), gin);
    EXPECT_EQ(Shown(Parts().knockImage), !gin);
    // This brings the time since the landing to 2.6 s, just past the 2.5 s end. The tolerance of
    // three frames covers steps that each wait for the next frame.
    engine::ManualClock().Advance(1.6);
    EXPECT_EQ(events, (std::vector<std::string> { "completed" }));
    EXPECT_NEAR(completedAt - landedAt, 2.5, 3.0 / 60);
    EXPECT_FALSE(Shown(effect->Owner()));
}

INSTANTIATE_TEST_SUITE_P(Cards, EndingKindTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Gin" : "Knock"; });

TEST_F(FinishingThrowAnimationTest, AnEndingCancelledBeforeTheLandingShowsNoWord)
{
    Started();
    Middle();
    response->AnimationCancellationTokenSource->Cancel();
    Landed();
    EXPECT_TRUE(Console().ContainsText("Cancellation token was cancelled!"));
    // Both events have come before the clock moves at all, so they are raised inside the landing
    // call, interrupted first. The count after three more seconds shows that completed is not
    // raised again.
    EXPECT_EQ(events, (std::vector<std::string> { "interrupted", "completed" }));
    engine::ManualClock().Advance(3);
    EXPECT_FALSE(Shown(Parts().knockImage));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(FinishingThrowAnimationTest, ACancelWhileTheWordGrowsHidesItAtOnceAndKeepsTheBackdrop)
{
    Started();
    Middle();
    engine::ManualClock().Advance(0.5);
    Landed();
    engine::ManualClock().Advance(0.4);
    EXPECT_TRUE(Shown(Parts().knockImage));
    response->AnimationCancellationTokenSource->Cancel();
    // A running effect notices the cancel only on a later frame, unlike one cancelled before the
    // landing.
    Step(2);
    EXPECT_TRUE(Console().ContainsText("OperationCanceledException at OnFinishingThrowCompleted."));
    EXPECT_FALSE(Shown(Parts().knockImage));
    EXPECT_FALSE(Shown(Parts().knockParticleSystem));
    EXPECT_EQ(events, (std::vector<std::string> { "interrupted", "completed" }));
    // A cancel removes word and light but leaves the table dimmed; only a reset clears the
    // backdrop as well.
    EXPECT_NEAR(Parts().bgSprite->Alpha(), FinishingThrowAnimation::BackgroundAlpha, 1e-3f);
}

TEST_F(FinishingThrowAnimationTest, AResetWhileTheWordShowsHidesEverythingAndRaisesNothing)
{
    Started();
    Landed();
    engine::ManualClock().Advance(0.8);
    // A reset is not a cancel: everything is hidden within the call and neither event follows, so
    // listeners never hear of an ending that was thrown away.
    GameManager::OnGameReset.Raise();
    EXPECT_FALSE(Shown(Parts().knockImage));
    EXPECT_FALSE(Shown(Parts().bgSprite->Owner()));
    // Three seconds run past the 2.5 s at which the effect would have completed, which shows that
    // the pending part has really stopped.
    engine::ManualClock().Advance(3);
    EXPECT_TRUE(Console().ContainsText("Interrupted. Returning..."));
    EXPECT_TRUE(events.empty());
}

TEST_F(FinishingThrowAnimationTest, AResponseWithoutACancellationSourceRunsTheWholeEffect)
{
    // With no source there is nothing to watch for a cancel, and the effect must run its normal
    // 2.5 s.
    response->AnimationCancellationTokenSource.reset();
    Started();
    Middle();
    Landed();
    engine::ManualClock().Advance(2.6);
    EXPECT_EQ(events, (std::vector<std::string> { "completed" }));
}

TEST_F(FinishingThrowAnimationTest, ANewThrowStartsFromAFullReset)
{
    Started();
    Landed();
    // At 1.1 s the word and the backdrop of the first throw are still up. The second start has to
    // clear them at once, before its own fade brings the backdrop in again.
    engine::ManualClock().Advance(1.1);
    Started();
    EXPECT_FALSE(Shown(Parts().knockImage));
    EXPECT_EQ(Parts().bgSprite->Alpha(), 0);
}

TEST_F(FinishingThrowAnimationTest, MidWayTheWordTheLightAndTheCardShowOverADimmedTable)
{
    response->IsGin = true;
    Card* card = CardTemplate::Instantiate(world.hand->Owner(), world.hand->Position());
    card->SetData(CardData(23));
    Step();
    // The card raises the throw events along its own flight here, so card and effect are tested
    // together.
    card->FinishingThrow(world.throwArea->Position(), world.throwArea->LocalScale(), response, false);
    // Draws the current frame and saves it for viewing; nothing compares the pictures. A failed
    // ASSERT leaves only the lambda, so the test itself goes on to the next moment.
    auto shoot = [](const char* name) {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::WorldScene::BuildFrame());
        auto folder = std::filesystem::temp_directory_path() / "quillbrook-cards";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(renderer.SavePng(folder / name));
    };
    engine::ManualClock().Advance(1.0);   // past the centre: the light bursts, the card shines
    ASSERT_TRUE(Shown(Parts().ginParticleSystem));
    shoot("gin-effect-light.png");
    engine::ManualClock().Advance(1.2);   // landed; the word at its fullest
    ASSERT_TRUE(Shown(Parts().ginImage));
    shoot("gin-effect-word.png");
}

}
}

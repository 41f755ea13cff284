/*
 * Checks how many particles an emitter holds over time, when it signals that it has finished, and
 * where its particles are drawn. The fixture builds a world emitter with short-lived particles and
 * records the frame number of each Finished call; a test then adjusts the settings, calls Play()
 * and steps frames at 60 per second.
 */
#include "engine/ParticleEmitter.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/WorldFixture.h"
#include "engine/WorldScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class ParticleTest : public WorldTest {
protected:
    ParticleEmitter* MakeEmitter(Vector3 position)
    {
        auto* transform = Transform::CreateObject("Sparks");
        transform->SetPosition(position);
        auto* emitter = transform->Owner()->AddComponent<ParticleEmitter>();
        emitter->SetLifetime(0.5f);
        emitter->SetSpeed(2);
        // The callback writes to the fixture, so the emitter must not signal after the test object
        // is gone.
        emitter->Finished = [this] { finishedAtFrame.push_back(Time::FrameCount()); };
        return emitter;
    }

    std::vector<int64_t> finishedAtFrame;
};

TEST_F(ParticleTest, ABurstSignalsFinishedOnceAfterItsLastParticleDied)
{
    auto* emitter = MakeEmitter({ 0, 0, 0 });
    emitter->SetBurst(12);
    emitter->Play();
    // The burst is emitted by Play() itself, before a frame has passed.
    EXPECT_EQ(emitter->ParticleCount(), 12u);

    int64_t lastAlive = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        if (emitter->ParticleCount() > 0) {
            lastAlive = Time::FrameCount();
            EXPECT_TRUE(finishedAtFrame.empty()) << "finished while particles live";
        }
    }
    ASSERT_EQ(finishedAtFrame.size(), 1u);
    EXPECT_EQ(finishedAtFrame.front(), lastAlive + 1);   // the frame the last one died in
    EXPECT_NEAR(double(lastAlive), 30, 1);               // half a second at 60 frames
}

TEST_F(ParticleTest, RateEmitsOverTheDurationAndGravityPullsParticlesDown)
{
    auto* emitter = MakeEmitter({ 0, 0, 0 });
    // No burst, so the count below comes from the rate alone.
    emitter->SetBurst(0);
    emitter->SetRate(60);
    emitter->SetDuration(0.25f);
    emitter->SetLifetime(2);
    emitter->SetDirection(0, 0);   // all to the right
    emitter->SetGravity({ 0, -10 });
    emitter->Play();
    Step(30);
    // 60 per second for 0.25 seconds gives 15. With a lifetime of 2 seconds none has died after 30
    // frames.
    EXPECT_NEAR(double(emitter->ParticleCount()), 15, 1);
    EXPECT_FALSE(emitter->IsEmitting());
    for (const auto& particle : emitter->Particles()) {
        EXPECT_GT(particle.position.x, 0);
        EXPECT_LT(particle.position.y, 0);
    }
    // The end of emission is not the finish; living particles hold the signal back.
    EXPECT_TRUE(finishedAtFrame.empty());
    // The last particle is born near 0.25 s and dies near 2.25 s, about frame 135; these steps run
    // to frame 150.
    Step(120);
    EXPECT_EQ(finishedAtFrame.size(), 1u);
}

TEST_F(ParticleTest, SteeredParticlesReachTheTargetAndEndThere)
{
    auto* emitter = MakeEmitter({ -4, 0, 0 });
    auto* target = Transform::CreateObject("Chips");
    target->SetPosition({ 4, 2, 0 });
    emitter->SetBurst(8);
    // Ten seconds are 600 frames and the test runs 130, so particles can vanish only by arriving.
    emitter->SetLifetime(10);
    emitter->SetSpeed(8);
    emitter->SetTarget(target->Owner(), 6);
    emitter->Play();
    Step(10);
    for (const auto& particle : emitter->Particles())
        EXPECT_GT(particle.position.x, -4.5f);
    Step(120);
    EXPECT_EQ(emitter->ParticleCount(), 0u);   // ended on arrival, long before their lifetime
    EXPECT_EQ(finishedAtFrame.size(), 1u);
}

TEST_F(ParticleTest, TheSameEmitterDrawsInTheWorldAndOnACanvas)
{
    auto* world = MakeEmitter({ 1, 0, 0 });
    world->SetSize(0.5f, 0.5f);
    // Without speed the particles stay at the emitter, which makes the positions below exact.
    world->SetSpeed(0);
    world->SetBurst(3);
    world->Play();

    auto* canvas = RectTransform::CreateObject("Canvas");
    canvas->Owner()->AddComponent<Canvas>();
    auto* spot = RectTransform::CreateObject("Coins", canvas);
    spot->Place({ 0, 0 }, { 100, 200 }, { 10, 10 });
    auto* onCanvas = spot->Owner()->AddComponent<ParticleEmitter>();
    onCanvas->SetSize(20, 20);
    onCanvas->SetSpeed(0);
    onCanvas->SetBurst(2);
    onCanvas->Play();
    EXPECT_TRUE(onCanvas->InCanvas());

    auto frame = WorldScene::BuildFrame();
    // Three world particles come first, then the two on the canvas at indexes 3 and 4.
    ASSERT_EQ(frame.commands.size(), 5u);
    const auto& dot = frame.commands[0];
    EXPECT_TRUE(dot.round);
    // A world unit covers 108 pixels here, so the size of 0.5 gives a width of 54.
    EXPECT_NEAR(dot.rect.Center().x, 960 + 108, 0.01f);   // one unit right of the centre
    EXPECT_NEAR(dot.rect.width, 54, 0.01f);
    const auto& coin = frame.commands[4];
    EXPECT_NEAR(coin.rect.Center().x, 100, 0.01f);       // canvas pixels
    EXPECT_NEAR(coin.rect.Center().y, 200, 0.01f);
    EXPECT_NEAR(coin.rect.width, 20, 0.01f);
}

}
}

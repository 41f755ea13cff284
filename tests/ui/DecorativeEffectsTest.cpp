/*
 * Runs the looping and appearing UI effects on a tile or sprite, steps a simulated clock, and
 * compares position, scale, angle, alpha or a material value with what that moment calls for. The
 * fixture builds the object; At then moves to an absolute time since the build, while Seconds
 * moves on from wherever the clock stands. Several tests switch the object off part-way, because
 * an effect has to put back the value it was changing. The confetti tests extend the same fixture
 * with settings, sound clips and a sound manager, and read the recorded one-shots.
 */
#include "WidgetFixture.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteRenderer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/AccountSettings.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "ui/ConfettiFX.h"
#include "ui/DecorativeMotions.h"
#include "ui/MaterialEffects.h"
#include "ui/WidgetFactory.h"

#include <gmock/gmock.h>

namespace {

using engine::GameObject;
using engine::Vector3;

class DecorativeEffectsTest : public qb::test::WidgetTest {
protected:
    // A tile on the board carrying the effect.
    template <class Effect>
    Effect* OnTile(std::function<void(Effect&)> configure = {})
    {
        // The configure callback runs inside the build, before the frame that building steps, so
        // an effect such as a rotation already has its target when its first frame comes.
        return Build([&](GameObject* board) {
            auto* tile = qb::WidgetFactory::Panel("Tile", board, { 0.5f, 0.5f }, { 100, 50 }, { 200, 200 });
            auto* effect = tile->Owner()->AddComponent<Effect>();
            if (configure)
                configure(*effect);
            return effect;
        });
    }

    // Steps to this many seconds after the effect was built (building steps one frame).
    void At(double seconds)
    {
        // Works at 60 frames a second: At(0.5) right after the build is frame 30, so it steps 30 -
        // 1 = 29 frames. Only At updates _frame, so once a test has used Seconds or Step, a later
        // At would overshoot. Times must also rise from call to call, or the step count turns
        // negative.
        int frame = static_cast<int>(std::lround(seconds * 60));
        Step(frame - _frame);
        _frame = frame;
    }
    // Starts at 1 to count the frame that building has already stepped.
    int _frame { 1 };

    static engine::RectTransform* Rect(engine::Component* effect) { return effect->GetComponent<engine::RectTransform>(); }

    // No frame passes between off and on, so checks made right after this see what the disable and
    // enable handlers did themselves, not an animation step.
    void Toggle(engine::Component* effect)
    {
        effect->Owner()->SetActive(false);
        effect->Owner()->SetActive(true);
    }
};

TEST_F(DecorativeEffectsTest, ABounceReturnsExactlyToItsRestWhenDisabledMidHop)
{
    // A hop lasts 1 s with its 20-unit peak at 0.5 s, followed by a 2 s pause. At 0.75 s the tile
    // is on its way down, so only an explicit reset can bring it to the rest position, which is
    // why that check is exact and comes before any further frame.
    auto* bounce = OnTile<qb::BouncingUp>();
    const Vector3 rest { 100, 50, 0 };
    At(0.5);
    EXPECT_NEAR(Rect(bounce)->LocalPosition().y, rest.y + 20, 0.01f);
    At(0.75);
    bounce->Owner()->SetActive(false);
    EXPECT_EQ(Rect(bounce)->LocalPosition(), rest);
    bounce->Owner()->SetActive(true);
    Seconds(0.5);
    EXPECT_NEAR(Rect(bounce)->LocalPosition().y, rest.y + 20, 0.01f) << "it bounces from its rest again";
    Seconds(0.5);
    EXPECT_NEAR(Rect(bounce)->LocalPosition().y, rest.y, 0.01f);
    Seconds(1.5);
    EXPECT_NEAR(Rect(bounce)->LocalPosition().y, rest.y, 0.01f) << "a 2 s pause after each hop";
    // Now 3.5 s after the re-enable: 1 s of hop and 2 s of pause are over, and the second hop is
    // under way.
    Seconds(1);
    EXPECT_GT(Rect(bounce)->LocalPosition().y, rest.y + 1);
}

TEST_F(DecorativeEffectsTest, AVibratingBounceNeverDriftsHoweverOftenItIsToggled)
{
    auto* vibrate = OnTile<qb::VibratingBounce>();
    // 0.37 s always falls inside a swing, so the scale is off 1 when the toggle comes. If the
    // effect took the current scale as its new base, the error would add up over the five rounds.
    for (int i = 0; i < 5; ++i) {
        Seconds(0.37);
        Toggle(vibrate);
        EXPECT_EQ(Rect(vibrate)->LocalScale(), Vector3(1, 1, 1));
    }
    // A full swing takes 2 s: up to 1.1 in the first second and back to 1 in the next, counted
    // from the last toggle.
    Seconds(1);
    EXPECT_NEAR(Rect(vibrate)->LocalScale().x, 1.1f, 0.001f);
    Seconds(1);
    EXPECT_NEAR(Rect(vibrate)->LocalScale().x, 1, 0.001f);
}

TEST_F(DecorativeEffectsTest, RotationsBeginWhenTheyStartAndComeBack)
{
    // The turn reaches 30 degrees at 0.5 s and is home at 1 s. With the 2 s pause a round takes 3
    // s, so 2.9 s is still at rest and 3.5 s is the peak of the second round.
    auto* around = OnTile<qb::RotatingAround>([](qb::RotatingAround& r) { r._rotateTo = { 0, 0, 30 }; });
    At(0.5);
    EXPECT_NEAR(Rect(around)->EulerAngles().z, 30, 0.01f);
    At(1);
    EXPECT_NEAR(Rect(around)->EulerAngles().z, 0, 0.01f);
    At(2.9);
    EXPECT_NEAR(Rect(around)->EulerAngles().z, 0, 0.01f);
    At(3.5);
    EXPECT_NEAR(Rect(around)->EulerAngles().z, 30, 0.01f) << "again after the 2 s pause";
}

TEST_F(DecorativeEffectsTest, ARotationInAPathTakesTheShortWayThroughEachAngleAndHome)
{
    auto* path = OnTile<qb::RotatingInPath>([](qb::RotatingInPath& r) { r._path = { { 0, 0, 15 }, { 0, 0, 345 } }; });
    // Folds the angle into 0 to 360, so that a turn stored as -15 reads as 345 and both forms pass
    // the same check.
    auto z = [&] { return std::fmod(Rect(path)->EulerAngles().z + 360, 360); };
    At(0.5);
    EXPECT_NEAR(z(), 15, 0.01f);
    // Each leg takes 0.5 s, so this is the middle of the leg from 15 to 345. The short way covers
    // 30 degrees and is at 0 here, which may read as just above 0 or just below 360; the long way
    // would be at 180.
    At(0.75);
    EXPECT_TRUE(z() < 1 || z() > 359) << "the short way from 15 to 345 passes 0, not 180: " << z();
    At(1);
    EXPECT_NEAR(z(), 345, 0.01f);
    At(1.5);
    EXPECT_NEAR(z(), 0, 0.01f);
}

TEST_F(DecorativeEffectsTest, AFadeInPlaysEachTimeTheObjectAppears)
{
    auto* fade = Build([](GameObject* board) {
        auto* tile = qb::WidgetFactory::Panel("Tile", board, { 0.5f, 0.5f }, { 0, 0 }, { 200, 200 });
        qb::WidgetFactory::FadeGroup(tile->Owner());
        return tile->Owner()->AddComponent<qb::AppearWithFade>();
    });
    auto* group = fade->GetComponent<engine::CanvasGroup>();
    // Lets the fade of the first appearance finish, so that the 0 after the toggle can only come
    // from a new start.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    Toggle(fade);
    EXPECT_EQ(group->Alpha(), 0);
    Seconds(0.1);
    EXPECT_GT(group->Alpha(), 0.5f) << "out-expo rises fast";
    EXPECT_LT(group->Alpha(), 1);
}

TEST_F(DecorativeEffectsTest, AGlowSwellsAndEbbsAndIsDarkWhenDisabled)
{
    auto* glow = OnTile<qb::GlowingImage>();
    auto& material = glow->GetComponent<engine::Image>()->GetMaterial();
    // The glow takes 3 s to rise to 0.5 and 3 s to fall back. At 7 s it is a second into the next
    // rise, so the exact 0 after switching off shows a reset and not a low point of the cycle.
    At(3);
    EXPECT_NEAR(material.GetFloat("_Glow"), 0.5f, 0.001f);
    At(6);
    EXPECT_NEAR(material.GetFloat("_Glow"), 0, 0.001f);
    At(7);
    glow->Owner()->SetActive(false);
    EXPECT_EQ(material.GetFloat("_Glow"), 0);
    Seconds(2);
    EXPECT_EQ(material.GetFloat("_Glow"), 0);
}

TEST_F(DecorativeEffectsTest, AButtonsShineCrossesOnceEveryFiveSeconds)
{
    auto* shine = Build([](GameObject* board) {
        auto* object = GameObject::Create("Play Button", board);
        object->AddComponent<engine::SpriteRenderer>();
        return object->AddComponent<qb::ShiningGameButton>();
    });
    auto& material = shine->GetComponent<engine::SpriteRenderer>()->GetMaterial();
    // Each 5 s round opens with a 1 s wait. 0.9 s is still in the first wait, 2.5 s is mid-sweep
    // and by 4.1 s the sweep is complete; 5.9 s lies in the second round's wait, which ends at 6
    // s.
    At(0.9);
    EXPECT_EQ(material.GetFloat("_ShineLocation"), 0);
    At(2.5);
    EXPECT_GT(material.GetFloat("_ShineLocation"), 0.3f);
    At(4.1);
    EXPECT_FLOAT_EQ(material.GetFloat("_ShineLocation"), 1);
    At(5.9);
    EXPECT_EQ(material.GetFloat("_ShineLocation"), 0) << "each round from its beginning";
    At(7);
    EXPECT_GT(material.GetFloat("_ShineLocation"), 0.3f) << "the second sweep, 5 s after the first";
    EXPECT_LT(material.GetFloat("_ShineLocation"), 1);
    shine->Owner()->SetActive(false);
    EXPECT_EQ(material.GetFloat("_ShineLocation"), 0);
    Seconds(3);
    EXPECT_EQ(material.GetFloat("_ShineLocation"), 0) << "paused while disabled";
    shine->Owner()->SetActive(true);
    Seconds(0.9);
    EXPECT_EQ(material.GetFloat("_ShineLocation"), 0) << "from the beginning, its 1 s wait included";
    // 0.9 + 3.2 = 4.1 s after the re-enable, the same point at which the first sweep was found
    // complete.
    Seconds(3.2);
    EXPECT_FLOAT_EQ(material.GetFloat("_ShineLocation"), 1);
}

TEST_F(DecorativeEffectsTest, AnImagesShineStartsAFreshSweepEachTimeItAppears)
{
    auto* shine = OnTile<qb::ShiningImage>();
    auto& material = shine->GetComponent<engine::Image>()->GetMaterial();
    // Taken part-way through the sweep to serve as a yardstick: one frame after reappearing, the
    // shine must be below a quarter of this value, which a sweep that carried on from here could
    // not be.
    Seconds(1);
    float midway = material.GetFloat("_ShineLocation");
    EXPECT_GT(midway, 0.3f);
    shine->Owner()->SetActive(false);
    EXPECT_EQ(material.GetFloat("_ShineLocation"), 0);
    shine->Owner()->SetActive(true);
    Step();
    EXPECT_LT(material.GetFloat("_ShineLocation"), midway / 4);
    Seconds(2);
    EXPECT_FLOAT_EQ(material.GetFloat("_ShineLocation"), 1);
}

// Stands in for the account settings with all three switches on, so that no setting holds back a
// sound the tests expect to find recorded.
class SwitchedOnSettings final : public qb::AccountSettings {
public:
    Switches Current() const override { return { true, true, true }; }
    engine::Subscription OnSettingsUpdated(std::function<void()> listener) override { return updated.Subscribe(std::move(listener)); }
    engine::Event<> updated;
};

class ConfettiTest : public DecorativeEffectsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first. The settings are then installed before the SoundManager is
        // added, and the clips are registered before its slots are filled from them.
        DecorativeEffectsTest::SetUp();
        qb::AccountSettingsSeam.Install(std::make_shared<SwitchedOnSettings>());
        qb::SoundClips::RegisterAll();
        engine::BuildScope scope;
        auto* systems = GameObject::Create("Systems");
        qb::SoundClips::FillSlots(*systems->AddComponent<qb::SoundManager>());
    }

    // Returns the effect on an inactive object, so nothing plays until a test calls Play or
    // activates it. The particles live 1 s, which sets how long the tests wait for the end of a
    // burst.
    qb::ConfettiFX* Confetti(int burst)
    {
        return Build([burst](GameObject* board) {
            auto* rect = engine::RectTransform::CreateObject("Confetti", board);
            auto* emitter = rect->Owner()->AddComponent<engine::ParticleEmitter>();
            emitter->SetBurst(burst);
            emitter->SetLifetime(1);
            auto* confetti = rect->Owner()->AddComponent<qb::ConfettiFX>();
            rect->Owner()->SetActive(false);
            return confetti;
        });
    }
};

TEST_F(ConfettiTest, PlayShowsTheBurstWithItsSoundAndReportsItsEnd)
{
    auto* confetti = Confetti(30);
    int completed = 0;
    auto subscription = confetti->OnAnimationComplete.Subscribe([&] { ++completed; });
    confetti->Play();
    EXPECT_TRUE(confetti->Owner()->ActiveSelf());
    Step();
    EXPECT_THAT(engine::Audio::Recording()->OneShots(), testing::ElementsAre(qb::SoundClips::Path(qb::SoundKey::Confetti)));
    // Outlasts the 1 s particle life, so the end must have been reported by now, and exactly once.
    Seconds(1.5);
    EXPECT_EQ(completed, 1);
}

TEST_F(ConfettiTest, ABurstThatEndsWhileTheEffectIsDisabledIsNotReported)
{
    auto* confetti = Confetti(30);
    int completed = 0;
    auto subscription = confetti->OnAnimationComplete.Subscribe([&] { ++completed; });
    confetti->Play();
    Step();
    // Disables only the component. Its object, and the emitter on it, stay active, so the burst
    // runs out during the 2 s wait while the effect is not listening.
    confetti->SetEnabled(false);
    Seconds(2);
    EXPECT_EQ(engine::Audio::Recording()->OneShots().size(), 1u);
    EXPECT_EQ(completed, 0);
}

TEST_F(ConfettiTest, AutoStartPlaysOnceEachTimeItIsAdded)
{
    auto* confetti = Confetti(5);
    // Set while the object is still inactive, so that the activation on the next line already
    // finds it.
    confetti->autoStart = true;
    confetti->Owner()->SetActive(true);
    // Two frames with a single sound show that the automatic start does not repeat while the
    // object stays active; switching it off and on gives the second.
    Step(2);
    EXPECT_EQ(engine::Audio::Recording()->OneShots().size(), 1u);
    confetti->Owner()->SetActive(false);
    confetti->Owner()->SetActive(true);
    Step();
    EXPECT_EQ(engine::Audio::Recording()->OneShots().size(), 2u);
}

}

/*
 * Checks that the engine's change counters rise when something drawn takes a new value and stay
 * put when it does not. A fresh set of drawn objects is built and stepped once before each test,
 * so the changes of creating them are already counted. Each test then reads a counter, acts and
 * compares, which means any preparing call has to come before that reading. One table-driven test
 * covers single setters; the others cover particles and fills, where movement does not have to
 * mean a redraw.
 */
#include "engine/FramePacer.h"
#include "engine/ParticleEmitter.h"
#include "engine/SceneChanges.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <ostream>
#include <string>

namespace engine {
namespace {

// Seconds in one frame, the length handed to the pacer when asking how long it may wait.
constexpr double Frame = 1.0 / 60;

// A world sprite and a canvas label and picture, each with the state a frame draws.
struct Drawn {
    Transform* card { nullptr };
    SpriteRenderer* face { nullptr };
    RectTransform* label { nullptr };
    Text* text { nullptr };
    Image* picture { nullptr };
    CanvasGroup* group { nullptr };
};

// One kind of drawn state set to a new value (a change) and to the value it has (none).
struct DrawnState {
    // Also becomes the test's name, so it must stay unique once its spaces are turned into
    // underscores.
    std::string name;
    std::function<void(Drawn&)> setNew;
    // Runs before setNew, so it must repeat the state SetUp left. Several cases reach that state
    // by another setter or an out-of-range value: a fill of 3 is held to the full 1 and therefore
    // changes nothing.
    std::function<void(Drawn&)> setSame;
    // Shown by the canvases only: the world's part of the frame stays as it was.
    bool canvasOnly { false };
};

// Found by the test library through the namespace of DrawnState, so it has to stay beside that
// type. Failures then print the case's name instead of raw bytes.
void PrintTo(const DrawnState& state, std::ostream* out) { *out << state.name; }

class SceneChangesTest : public qb::test::EngineTest, public testing::WithParamInterface<DrawnState> {
protected:
    // Must not call GetParam: the TEST_F tests below use this fixture too and have no parameter.
    void SetUp() override
    {
        EngineTest::SetUp();
        drawn.card = Transform::CreateObject("Card");
        drawn.face = drawn.card->Owner()->AddComponent<SpriteRenderer>();
        // Sets the parameter beforehand, so that setting 0 again in its case is a repeat and not a
        // first value.
        drawn.face->GetMaterial().SetFloat("_Glow", 0);
        drawn.label = RectTransform::CreateObject("Label");
        drawn.text = drawn.label->Owner()->AddComponent<Text>();
        drawn.text->SetText("Deal");
        drawn.group = drawn.label->Owner()->AddComponent<CanvasGroup>();
        drawn.picture = RectTransform::CreateObject("Picture", drawn.label)->Owner()->AddComponent<Image>();
        // Runs a frame over the new objects, so the tests start from a settled scene.
        Step();
    }

    Drawn drawn;
};

TEST_P(SceneChangesTest, ANewValueIsAChangeAndTheSameValueIsNone)
{
    uint64_t before = SceneChanges::Count();
    GetParam().setSame(drawn);
    EXPECT_EQ(SceneChanges::Count(), before) << "set to the value it had";
    // Read only after the repeat has been checked, so the world comparison below covers setNew
    // alone.
    const uint64_t worldBefore = SceneChanges::WorldCount();
    GetParam().setNew(drawn);
    EXPECT_GT(SceneChanges::Count(), before) << "set to a new value";
    // Holds both ways: a canvas-only change must leave the world count as it was, and any other
    // change must move it. Treating a canvas change as a world one would fail here just as a
    // missed world change would.
    EXPECT_EQ(SceneChanges::WorldCount() == worldBefore, GetParam().canvasOnly) << "a change the world may show";
}

// Values marked true at the end are canvas-only. The active flag, parent and screen size are not
// marked although two of them act on canvas objects here, so they have to move the world count as
// well.
INSTANTIATE_TEST_SUITE_P(DrawnStates, SceneChangesTest,
    testing::Values(
        DrawnState { "world position", [](Drawn& d) { d.card->SetPosition({ 1, 2, 0 }); }, [](Drawn& d) { d.card->SetLocalPosition({}); } },
        DrawnState { "world turn", [](Drawn& d) { d.card->SetEulerAngles({ 0, 0, 30 }); }, [](Drawn& d) { d.card->SetLocalEulerAngles({}); } },
        DrawnState { "sprite alpha", [](Drawn& d) { d.face->SetAlpha(0.5f); }, [](Drawn& d) { d.face->SetColor({ 1, 1, 1, 1 }); } },
        DrawnState { "sorting order", [](Drawn& d) { d.face->SetSortingOrder(4); }, [](Drawn& d) { d.face->SetSortingOrder(0); } },
        DrawnState { "material parameter", [](Drawn& d) { d.face->GetMaterial().SetFloat("_Glow", 1); },
            [](Drawn& d) { d.face->GetMaterial().SetFloat("_Glow", 0); } },
        DrawnState { "text", [](Drawn& d) { d.text->SetText("Knock"); }, [](Drawn& d) { d.text->SetText("Deal"); }, true },
        DrawnState { "graphic tint", [](Drawn& d) { d.text->SetTint({ 0.5f, 0.5f, 0.5f, 1 }); }, [](Drawn& d) { d.text->SetTint({ 1, 1, 1, 1 }); }, true },
        DrawnState { "rect size", [](Drawn& d) { d.label->SetSizeDelta({ 300, 40 }); }, [](Drawn& d) { d.label->SetSizeDelta({ 100, 100 }); }, true },
        DrawnState { "rect placement", [](Drawn& d) { d.label->Place({ 0, 1 }, { 10, -10 }, { 100, 100 }); },
            [](Drawn& d) { d.label->Place({ 0.5f, 0.5f }, {}, { 100, 100 }); }, true },
        DrawnState { "fill amount", [](Drawn& d) { d.picture->SetFillAmount(0.25f); }, [](Drawn& d) { d.picture->SetFillAmount(3); }, true },
        DrawnState { "group alpha", [](Drawn& d) { d.group->SetAlpha(0.2f); }, [](Drawn& d) { d.group->SetAlpha(1); }, true },
        DrawnState { "active flag", [](Drawn& d) { d.label->Owner()->SetActive(false); }, [](Drawn& d) { d.label->Owner()->SetActive(true); } },
        DrawnState { "enabled flag", [](Drawn& d) { d.face->SetEnabled(false); }, [](Drawn& d) { d.face->SetEnabled(true); } },
        DrawnState { "parent", [](Drawn& d) { d.picture->Owner()->SetParent(nullptr); },
            [](Drawn& d) { d.picture->Owner()->SetParent(d.label->Owner()); } },
        DrawnState { "screen size", [](Drawn&) { Screen::SetSize(1280, 720); }, [](Drawn&) { Screen::SetSize(Screen::Width(), Screen::Height()); } }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "world position" becomes
        // "world_position". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Live particles move every frame, and the frame after the last one dies still differs.
TEST_F(SceneChangesTest, ParticlesChangeTheFrameWhileAliveAndOnceAfter)
{
    auto* emitter = drawn.card->Owner()->AddComponent<ParticleEmitter>();
    emitter->SetBurst(3);
    emitter->SetLifetime(0.05f);
    // Takes in the changes of adding and setting up the emitter before the idle count is read.
    Step();
    uint64_t idle = SceneChanges::Count();
    Step();
    EXPECT_EQ(SceneChanges::Count(), idle) << "no particles, no change";
    emitter->Play();
    int frames = 0;
    // A life of 0.05 s is three frames of 1/60 s. The loop tests IsAlive before stepping, so the
    // frame in which the last particle dies is checked too. The limit of 60 turns an emitter that
    // never ends into a failure instead of a hang.
    for (; emitter->IsAlive() && frames < 60; ++frames) {
        uint64_t before = SceneChanges::Count();
        Step();
        EXPECT_GT(SceneChanges::Count(), before) << "frame " << frames;
    }
    EXPECT_GE(frames, 3);
    ASSERT_FALSE(emitter->IsAlive());
    // With the last particle gone and its removal already counted, the next frame must be quiet
    // again.
    uint64_t after = SceneChanges::Count();
    Step();
    EXPECT_EQ(SceneChanges::Count(), after);
}

// A fill is drawn to whole pixels along its direction (around its rim for a radial one):
// moving it by less than a pixel changes nothing drawn, though the amount is kept exactly.
TEST_F(SceneChangesTest, AFillMovingLessThanAPixelChangesNothingDrawn)
{
    auto* rect = drawn.picture->GetRectTransform();
    rect->SetSizeDelta({ 300, 20 });
    drawn.picture->SetImageType(Image::Type::Filled);
    // The rim of a circle 300 across is about 942.48 pixels, rounded to 942. Half of that is 471,
    // a whole pixel, as are 150 of 300 and 10 of 20, so each method starts out drawn at exactly
    // 0.5.
    const float radialPixels = std::round(std::numbers::pi_v<float> * 300);
    for (auto [method, pixels] : { std::pair { FillMethod::Horizontal, 300.0f }, std::pair { FillMethod::Vertical, 20.0f },
             std::pair { FillMethod::Radial360, radialPixels } }) {
        drawn.picture->SetFillMethod(method);
        drawn.picture->SetFillAmount(0.5f);
        // Read after the method and starting amount are set, since those calls may count as
        // changes themselves.
        const uint64_t before = SceneChanges::Count();
        // For the 300 pixel fill this is 150.4 pixels, still drawn as 150. The exact amount is
        // kept, so small moves can add up to a visible one.
        drawn.picture->SetFillAmount(0.5f + 0.4f / pixels);
        EXPECT_EQ(SceneChanges::Count(), before) << pixels << " pixels: less than one";
        EXPECT_FLOAT_EQ(drawn.picture->FillAmount(), 0.5f + 0.4f / pixels);
        EXPECT_NEAR(drawn.picture->DrawnFillAmount(), 0.5f, 1e-6);
        // Now 151.1 pixels, drawn as 151: the drawn amount moves by one whole pixel and not by the
        // 1.1 that was asked for.
        drawn.picture->SetFillAmount(0.5f + 1.1f / pixels);
        EXPECT_GT(SceneChanges::Count(), before) << pixels << " pixels: one more";
        EXPECT_NEAR(drawn.picture->DrawnFillAmount(), 0.5f + 1 / pixels, 1e-6);
    }
    // Drawn twice as large, the same move is a pixel.
    drawn.picture->SetFillMethod(FillMethod::Horizontal);
    drawn.picture->SetFillAmount(0.5f);
    rect->SetLocalScale({ 2, 2, 1 });
    // Read after the scaling, which must not be mistaken for the change under test. The rect now
    // covers 600 pixels, so the 0.6 pixel move below is 1.2 pixels.
    const uint64_t before = SceneChanges::Count();
    drawn.picture->SetFillAmount(0.5f + 0.6f / 300);
    EXPECT_GT(SceneChanges::Count(), before);
}

// Sparks with a redraw rate move every frame but change the frame only that often, and
// in between ask the loop to wake for their next redraw.
TEST_F(SceneChangesTest, ParticlesWithARedrawRateChangeTheFrameOnlyThatOften)
{
    auto* emitter = drawn.card->Owner()->AddComponent<ParticleEmitter>();
    emitter->SetRate(30);
    emitter->SetDuration(-1);
    // The emitter has to keep a living particle throughout, because the loop below reads the front
    // one in every frame.
    emitter->SetLifetime(0.5f);
    emitter->SetRedrawRate(20);
    emitter->Play();
    Step();
    // The result is dropped; waits are measured from the loop's first frame on.
    FramePacer::SecondsToNextFrame(Frame);
    int changed = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const uint64_t before = SceneChanges::Count();
        const Vector2 moving = emitter->Particles().front().position;
        Step();
        const double wait = FramePacer::SecondsToNextFrame(Frame);
        // Movement is checked in every frame, whether or not it counts as a change, so a low
        // redraw rate cannot pass by freezing the particles.
        EXPECT_NE(emitter->Particles().front().position, moving) << "frame " << frame;
        if (SceneChanges::Count() != before)
            ++changed;
        else
            EXPECT_LE(wait, 1.0 / 20 + 1e-9) << "frame " << frame << " sleeps past the next redraw";
    }
    // Twenty redraws a second over 60 frames is about one frame in three; one more or less depends
    // on where the second starts.
    EXPECT_NEAR(changed, 20, 1) << "a second of frames";
}

}
}

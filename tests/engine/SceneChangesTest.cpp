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
#include <functional>
#include <ostream>
#include <string>

namespace engine {
namespace {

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
    std::string name;
    std::function<void(Drawn&)> setNew;
    std::function<void(Drawn&)> setSame;
};

void PrintTo(const DrawnState& state, std::ostream* out) { *out << state.name; }

class SceneChangesTest : public qb::test::EngineTest, public testing::WithParamInterface<DrawnState> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        drawn.card = Transform::CreateObject("Card");
        drawn.face = drawn.card->Owner()->AddComponent<SpriteRenderer>();
        drawn.face->GetMaterial().SetFloat("_Glow", 0);
        drawn.label = RectTransform::CreateObject("Label");
        drawn.text = drawn.label->Owner()->AddComponent<Text>();
        drawn.text->SetText("Deal");
        drawn.group = drawn.label->Owner()->AddComponent<CanvasGroup>();
        drawn.picture = RectTransform::CreateObject("Picture", drawn.label)->Owner()->AddComponent<Image>();
        Step();
    }

    Drawn drawn;
};

TEST_P(SceneChangesTest, ANewValueIsAChangeAndTheSameValueIsNone)
{
    uint64_t before = SceneChanges::Count();
    GetParam().setSame(drawn);
    EXPECT_EQ(SceneChanges::Count(), before) << "set to the value it had";
    GetParam().setNew(drawn);
    EXPECT_GT(SceneChanges::Count(), before) << "set to a new value";
}

INSTANTIATE_TEST_SUITE_P(DrawnStates, SceneChangesTest,
    testing::Values(
        DrawnState { "world position", [](Drawn& d) { d.card->SetPosition({ 1, 2, 0 }); }, [](Drawn& d) { d.card->SetLocalPosition({}); } },
        DrawnState { "world turn", [](Drawn& d) { d.card->SetEulerAngles({ 0, 0, 30 }); }, [](Drawn& d) { d.card->SetLocalEulerAngles({}); } },
        DrawnState { "sprite alpha", [](Drawn& d) { d.face->SetAlpha(0.5f); }, [](Drawn& d) { d.face->SetColor({ 1, 1, 1, 1 }); } },
        DrawnState { "sorting order", [](Drawn& d) { d.face->SetSortingOrder(4); }, [](Drawn& d) { d.face->SetSortingOrder(0); } },
        DrawnState { "material parameter", [](Drawn& d) { d.face->GetMaterial().SetFloat("_Glow", 1); },
            [](Drawn& d) { d.face->GetMaterial().SetFloat("_Glow", 0); } },
        DrawnState { "text", [](Drawn& d) { d.text->SetText("Knock"); }, [](Drawn& d) { d.text->SetText("Deal"); } },
        DrawnState { "graphic tint", [](Drawn& d) { d.text->SetTint({ 0.5f, 0.5f, 0.5f, 1 }); }, [](Drawn& d) { d.text->SetTint({ 1, 1, 1, 1 }); } },
        DrawnState { "rect size", [](Drawn& d) { d.label->SetSizeDelta({ 300, 40 }); }, [](Drawn& d) { d.label->SetSizeDelta({ 100, 100 }); } },
        DrawnState { "rect placement", [](Drawn& d) { d.label->Place({ 0, 1 }, { 10, -10 }, { 100, 100 }); },
            [](Drawn& d) { d.label->Place({ 0.5f, 0.5f }, {}, { 100, 100 }); } },
        DrawnState { "fill amount", [](Drawn& d) { d.picture->SetFillAmount(0.25f); }, [](Drawn& d) { d.picture->SetFillAmount(3); } },
        DrawnState { "group alpha", [](Drawn& d) { d.group->SetAlpha(0.2f); }, [](Drawn& d) { d.group->SetAlpha(1); } },
        DrawnState { "active flag", [](Drawn& d) { d.label->Owner()->SetActive(false); }, [](Drawn& d) { d.label->Owner()->SetActive(true); } },
        DrawnState { "enabled flag", [](Drawn& d) { d.face->SetEnabled(false); }, [](Drawn& d) { d.face->SetEnabled(true); } },
        DrawnState { "parent", [](Drawn& d) { d.picture->Owner()->SetParent(nullptr); },
            [](Drawn& d) { d.picture->Owner()->SetParent(d.label->Owner()); } },
        DrawnState { "screen size", [](Drawn&) { Screen::SetSize(1280, 720); }, [](Drawn&) { Screen::SetSize(Screen::Width(), Screen::Height()); } }),
    [](const auto& info) {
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
    Step();
    uint64_t idle = SceneChanges::Count();
    Step();
    EXPECT_EQ(SceneChanges::Count(), idle) << "no particles, no change";
    emitter->Play();
    int frames = 0;
    for (; emitter->IsAlive() && frames < 60; ++frames) {
        uint64_t before = SceneChanges::Count();
        Step();
        EXPECT_GT(SceneChanges::Count(), before) << "frame " << frames;
    }
    EXPECT_GE(frames, 3);
    ASSERT_FALSE(emitter->IsAlive());
    uint64_t after = SceneChanges::Count();
    Step();
    EXPECT_EQ(SceneChanges::Count(), after);
}

}
}

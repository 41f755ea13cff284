#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/WorldScene.h"
#include "engine/WorldText.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <memory>
#include <tuple>

namespace engine {
namespace {

Color PixelAt(SDL_Surface* surface, Vector2 screen)
{
    int x = int(screen.x), y = surface->h - 1 - int(screen.y);
    Uint8 r, g, b, a;
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    SDL_GetRGBA(*reinterpret_cast<Uint32*>(row + x * 4), surface->format, &r, &g, &b, &a);
    return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
}

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

// A small table as a player sees it: the felt, the player's fan of cards, the stock,
// the discard pile's top card glowing, a burst of sparks and a dialog on the canvas.
class TableSceneRenderTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        auto* eye = Transform::CreateObject("Main Camera");
        eye->SetPosition({ 0, 0, -10 });
        eye->Owner()->SetTag("MainCamera");
        camera = eye->Owner()->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetBackgroundColor({ 0.05f, 0.1f, 0.05f, 1 });

        auto* felt = Sprite("Felt", Art::Felt(1280, 720), {}, -100);
        felt->SetSize({ 16 * 10 / 9.0f, 10 });

        for (int i = 0; i < 10; ++i) {
            float t = float(i) / 9 - 0.5f;
            auto* card = Card("Hand " + std::to_string(i), Art::Card(i * 5 % 52), { t * 7, -3.2f - 0.6f * t * t, 0 }, 10 + i);
            Transform::Of(card->Owner())->SetLocalEulerAngles({ 0, 0, -24 * t });
            handCards.push_back(Transform::Of(card->Owner())->ParentTransform());
        }
        for (int i = 0; i < 6; ++i)
            stockCards.push_back(Transform::Of(
                Card("Stock " + std::to_string(i), Art::CardBack(), { -5.5f + 0.03f * float(i), 1.2f + 0.03f * float(i), 0 }, i)->Owner())
                                     ->ParentTransform());
        count = Transform::CreateObject("Count", stockTop)->Owner()->AddComponent<WorldText>();
        count->SetText("31");
        count->SetFontSize(0.6f);
        count->SetSortingOrder(100);

        discard = Card("Discard", Art::Card(52), { 0, 1.2f, 0 }, 0);
        discard->GetMaterial().SetFloat("_Glow", 1);
        discard->GetMaterial().SetColor("_GlowColor", { 1, 0.85f, 0.2f, 1 });
        discard->GetMaterial().SetFloat("_ShineLocation", 0.5f);

        auto* sparks = Transform::CreateObject("Sparks");
        sparks->SetPosition({ 4.5f, 2, 0 });
        emitter = sparks->Owner()->AddComponent<ParticleEmitter>();
        emitter->SetBurst(40);
        emitter->SetLifetime(2);
        emitter->SetSpeed(3);
        emitter->SetSize(0.35f, 0.1f);
        emitter->SetColor({ 1, 0.6f, 0.1f, 1 }, { 1, 0.9f, 0.3f, 0 });
        emitter->SetSortingOrder(200);
        emitter->Play();

        auto* canvas = RectTransform::CreateObject("Canvas");
        canvas->Owner()->AddComponent<Canvas>();
        auto* dialog = RectTransform::CreateObject("Dialog", canvas);
        dialog->Place({ 0.5f, 1 }, { 0, -70 }, { 460, 100 });
        dialog->Owner()->AddComponent<Image>()->SetColor({ 0.12f, 0.16f, 0.3f, 0.95f });
        auto* label = RectTransform::CreateObject("Label", dialog);
        label->Stretch();
        auto* text = label->Owner()->AddComponent<Text>();
        dialogText = text;
        text->SetText("Your turn: take a card");
        text->SetFontSize(34);
        text->SetColor(Color::White());
        text->SetAlignment(TextAnchor::MiddleCenter);

        // A red frame around the whole screen, faded out until it pulses.
        auto* frame = RectTransform::CreateObject("Frame", canvas);
        frame->Stretch();
        border = frame->Owner()->AddComponent<CanvasGroup>();
        border->SetAlpha(0);
        for (auto [min, max, size] : { std::tuple { Vector2 { 0, 1 }, Vector2 { 1, 1 }, Vector2 { 0, 14 } },
                 std::tuple { Vector2 { 0, 0 }, Vector2 { 1, 0 }, Vector2 { 0, 14 } }, std::tuple { Vector2 { 0, 0 }, Vector2 { 0, 1 }, Vector2 { 14, 0 } },
                 std::tuple { Vector2 { 1, 0 }, Vector2 { 1, 1 }, Vector2 { 14, 0 } } }) {
            auto* edge = RectTransform::CreateObject("Edge", frame);
            edge->SetAnchors(min, max);
            edge->SetPivot((min + max) * 0.5f);
            edge->SetSizeDelta(size);
            edge->Owner()->AddComponent<Image>()->SetColor({ 0.9f, 0.1f, 0.1f, 1 });
        }
    }

    // Changes a player sees at the table, to the world and to the canvas, one after another.
    std::vector<std::pair<const char*, std::function<void()>>> Changes()
    {
        Transform* hand = handCards.at(4);
        GameObject* stock = Transform::Of(count->Owner())->ParentTransform()->Owner();
        return {
            { "a card moves", [=, this] { hand->SetPosition(hand->Position() + Vector3 { 0.7f, 0.9f, 0 }); } },
            { "a card turns", [=, this] { hand->SetLocalEulerAngles({ 0, 0, 31 }); } },
            { "the stock count changes", [=, this] { count->SetText("30"); } },
            { "the glow goes out", [=, this] { discard->GetMaterial().SetFloat("_Glow", 0); } },
            { "the shine moves", [=, this] { discard->GetMaterial().SetFloat("_ShineLocation", 0.8f); } },
            { "a card goes", [=, this] { stock->SetActive(false); } },
            { "the dialog's text changes", [=, this] { dialogText->SetText("Throw a card"); } },
            { "the frame pulses", [=, this] { border->SetAlpha(0.6f); } },
            { "a card comes back", [=, this] { stock->SetActive(true); } },
            { "the stock lies face down", [=, this] {
                 for (Transform* card : stockCards)
                     card->SetLocalEulerAngles({ 0, 180, 0 });
             } },
        };
    }

    SpriteRenderer* Sprite(std::string name, engine::Sprite art, Vector3 position, int order, GameObject* parent = nullptr)
    {
        auto* transform = Transform::CreateObject(std::move(name), parent);
        transform->SetLocalPosition(position);
        auto* renderer = transform->Owner()->AddComponent<SpriteRenderer>();
        renderer->SetSprite(std::make_shared<const engine::Sprite>(std::move(art)));
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // A card as the table builds one: a sorting group with a collider and its face.
    SpriteRenderer* Card(std::string name, engine::Sprite art, Vector3 position, int order)
    {
        auto* root = Transform::CreateObject(std::move(name));
        root->SetPosition(position);
        root->SetLocalScale({ 0.8f, 0.8f, 0.8f });
        root->Owner()->AddComponent<SortingGroup>()->SetSortingOrder(order);
        root->Owner()->AddComponent<BoxCollider2D>()->SetSize({ 2.4f, 3.36f });
        stockTop = root->Owner();
        return Sprite("Face", std::move(art), {}, 1, root->Owner());
    }

    Vector2 ScreenOf(Vector3 world) const { return camera->WorldToScreenPoint(world).XY(); }

    Camera* camera { nullptr };
    SpriteRenderer* discard { nullptr };
    Text* dialogText { nullptr };
    CanvasGroup* border { nullptr };
    WorldText* count { nullptr };
    std::vector<Transform*> handCards;
    std::vector<Transform*> stockCards;
    ParticleEmitter* emitter { nullptr };
    GameObject* stockTop { nullptr };
};

TEST_F(TableSceneRenderTest, FeltCardsStockGlowSparksAndTheDialogAreWhereTheyShouldBe)
{
    Step(12);   // the sparks spread a little
    SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    ASSERT_TRUE(renderer.Draw(WorldScene::BuildFrame()));
    SDL_Surface* surface = renderer.Surface();
    auto file = std::filesystem::temp_directory_path() / "qb_table_scene.png";
    ASSERT_TRUE(renderer.SavePng(file));

    Color felt = PixelAt(surface, { 1200, 360 });
    EXPECT_GT(felt.g, felt.r);
    EXPECT_GT(felt.g, felt.b);

    // The middle of the fan shows a card face, lighter than the felt.
    Color face = PixelAt(surface, ScreenOf({ 0.39f, -3.2f + 1.0f, 0 }));
    EXPECT_GT(Brightness(face), Brightness(felt) + 0.3f);

    // The stock shows the back, which differs from the felt.
    Color back = PixelAt(surface, ScreenOf({ -5.35f, 1.1f, 0 }));
    EXPECT_GT(std::abs(back.r - felt.r) + std::abs(back.g - felt.g) + std::abs(back.b - felt.b), 0.2f);

    // Just outside the glowing card the halo warms the felt; beside the plain stock it does not.
    Color halo = PixelAt(surface, ScreenOf({ 0, 1.2f + 1.34f + 0.12f, 0 }));
    Color plain = PixelAt(surface, ScreenOf({ -5.5f, 1.2f + 1.34f + 0.2f, 0 }));
    EXPECT_GT(halo.r, plain.r + 0.15f) << halo.r << " " << halo.g << " " << halo.b << " / " << plain.r << " " << plain.g << " " << plain.b;

    // Sparks near their emitter.
    int orange = 0;
    Vector2 centre = ScreenOf({ 4.5f, 2, 0 });
    for (int dy = -30; dy <= 30; dy += 3)
        for (int dx = -30; dx <= 30; dx += 3) {
            Color c = PixelAt(surface, { centre.x + float(dx), centre.y + float(dy) });
            orange += c.r > 0.7f && c.b < 0.4f;
        }
    EXPECT_GT(orange, 10);

    // The dialog on the canvas covers the world at the top of the screen.
    Color dialog = PixelAt(surface, { 640 - 200, 720 - 70 + 40 });
    EXPECT_NEAR(dialog.b, 0.3f, 0.06f);
    EXPECT_LT(dialog.g, 0.25f);

    // Nothing moved: the next frame is not drawn again; a moving spark is.
    EXPECT_FALSE(renderer.Draw(WorldScene::BuildFrame()));
    Step();
    EXPECT_TRUE(renderer.Draw(WorldScene::BuildFrame()));
}

// Pixels that differ between two surfaces of the same size.
int DifferingPixels(SDL_Surface* a, SDL_Surface* b)
{
    int differing = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* rowA = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* rowB = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            differing += rowA[x] != rowB[x];
    }
    return differing;
}

// Each change is drawn again only where it lies, and what opaque pictures hide is not
// drawn; the frame equals one drawn whole, hidden parts and all.
TEST_F(TableSceneRenderTest, AFrameRedrawnWhereItChangedEqualsOneDrawnWhole)
{
    emitter->Owner()->SetActive(false);
    SdlRenderer renderer;
    ASSERT_TRUE(renderer.Draw(WorldScene::BuildFrame()));
    for (const auto& [what, change] : Changes()) {
        change();
        Step();
        UiDrawList frame = WorldScene::BuildFrame();
        ASSERT_TRUE(renderer.Draw(frame)) << what;
        long long changed = 0;
        for (const SDL_Rect& area : renderer.Changed())
            changed += static_cast<long long>(area.w) * area.h;
        EXPECT_LT(changed, 1280LL * 720 / 4) << what;

        SdlRenderer whole;
        whole.SkipHiddenParts(false);
        ASSERT_TRUE(whole.Draw(frame));
        EXPECT_EQ(DifferingPixels(renderer.Surface(), whole.Surface()), 0) << what;
    }
}

// What later opaque pictures hide is left undrawn row by row (turned cards over turned
// cards, a stock of cards a few pixels apart, the felt under all of them), once the
// cards are kept as turned copies too: every whole frame equals one drawn with nothing
// left out.
TEST_F(TableSceneRenderTest, LeavingHiddenPartsUndrawnChangesNoPixel)
{
    SdlRenderer skipping, everything;
    everything.SkipHiddenParts(false);
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        UiDrawList list = WorldScene::BuildFrame();
        skipping.Invalidate();
        everything.Invalidate();
        ASSERT_TRUE(skipping.Draw(list));
        ASSERT_TRUE(everything.Draw(list));
        EXPECT_EQ(DifferingPixels(skipping.Surface(), everything.Surface()), 0) << "frame " << frame;
    }
}

}

// The window draws through DrawScene: a frame in which nothing drawn changed builds no
// draw list and shows nothing new, and the first change after it is drawn where it lies.
TEST_F(TableSceneRenderTest, OnlyAFrameAfterAChangeIsDrawn)
{
    emitter->Owner()->SetActive(false);
    SdlRenderer renderer;
    ASSERT_TRUE(renderer.DrawScene());
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_FALSE(renderer.DrawScene()) << "idle frame " << frame;
    }
    dialogText->SetText("Your turn: take a card");
    handCards.at(2)->SetLocalScale(handCards.at(2)->LocalScale());
    Step();
    EXPECT_FALSE(renderer.DrawScene()) << "values set to what they were";

    count->SetText("30");
    Step();
    ASSERT_TRUE(renderer.DrawScene());
    ASSERT_EQ(renderer.Changed().size(), 1u);
    Vector2 label = ScreenOf(Transform::Of(count->Owner())->Position());
    const SDL_Rect& area = renderer.Changed().front();
    EXPECT_LE(area.x, int(label.x));
    EXPECT_GE(area.x + area.w, int(label.x));
    EXPECT_LT(area.w * area.h, 1280 * 720 / 50);
    Step();
    EXPECT_FALSE(renderer.DrawScene());

    renderer.Invalidate();
    EXPECT_TRUE(renderer.DrawScene()) << "a window that needs its whole frame again";
}

// The window's frames come from DrawScene, which keeps the world's part of the last frame
// after changes only the canvas shows: each frame still equals the scene drawn whole.
TEST_F(TableSceneRenderTest, AFrameThatKeepsTheWorldsPartEqualsOneBuiltWhole)
{
    emitter->Owner()->SetActive(false);
    SdlRenderer renderer;
    ASSERT_TRUE(renderer.DrawScene());
    for (const auto& [what, change] : Changes()) {
        change();
        Step();
        ASSERT_TRUE(renderer.DrawScene()) << what;
        SdlRenderer whole;
        ASSERT_TRUE(whole.Draw(WorldScene::BuildFrame()));
        EXPECT_EQ(DifferingPixels(renderer.Surface(), whole.Surface()), 0) << what;
    }
}

}

#include "engine/Application.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/WorldScene.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

std::shared_ptr<const Sprite> Art(Sprite sprite) { return std::make_shared<const Sprite>(std::move(sprite)); }

SpriteRenderer* Picture(std::string name, std::shared_ptr<const Sprite> sprite, Vector3 position, int order, GameObject* parent = nullptr)
{
    auto* transform = Transform::CreateObject(std::move(name), parent);
    transform->SetLocalPosition(position);
    auto* renderer = transform->Owner()->AddComponent<SpriteRenderer>();
    renderer->SetSprite(std::move(sprite));
    renderer->SetSortingOrder(order);
    return renderer;
}

// A card as the table builds one: a sorting group with a collider, a face and a back.
void Card(std::string name, std::shared_ptr<const Sprite> face, const std::shared_ptr<const Sprite>& back, Vector3 position,
    float angle, int order, bool faceUp)
{
    auto* root = Transform::CreateObject(std::move(name));
    root->SetPosition(position);
    root->SetLocalEulerAngles({ 0, 0, angle });
    root->SetLocalScale({ 0.8f, 0.8f, 0.8f });
    root->Owner()->AddComponent<SortingGroup>()->SetSortingOrder(order);
    root->Owner()->AddComponent<BoxCollider2D>()->SetSize({ 2.4f, 3.36f });
    Picture("Face", std::move(face), {}, faceUp ? 1 : -1, root->Owner());
    Picture("Back", back, {}, faceUp ? -1 : 1, root->Owner());
}

// A full table at 1920 x 1080: the felt, 54 cards (the player's ten in a fan, the
// opponent's ten face down, 31 in the stock, three on the discard pile), two seats with
// frames and avatars, a burst of particles and a canvas header with texts on top.
ParticleEmitter* BuildFullTable()
{
    Application::ResetForTests();
    Screen::SetSize(1920, 1080);
    auto* eye = Transform::CreateObject("Main Camera");
    eye->SetPosition({ 0, 0, -10 });
    eye->Owner()->AddComponent<Camera>()->SetOrthographicSize(5.4f);

    Picture("Felt", Art(Art::Felt(1920, 1080)), {}, -100)->SetSize({ 19.2f, 10.8f });
    auto back = Art(Art::CardBack());
    for (int i = 0; i < 10; ++i) {
        float t = float(i) / 9 - 0.5f;
        Card("Hand " + std::to_string(i), Art(Art::Card(i)), back, { t * 8, -3.6f - 0.6f * t * t, 0 }, -24 * t, 10 + i, true);
        Card("Opponent " + std::to_string(i), Art(Art::Card(20 + i)), back, { t * 6, 3.8f, 0 }, 180 + 16 * t, 10 + i, false);
    }
    for (int i = 0; i < 31; ++i)
        Card("Stock " + std::to_string(i), Art(Art::Card(30 + i % 22)), back, { -6 + 0.02f * float(i), 0.5f + 0.02f * float(i), 0 }, 0, i, false);
    for (int i = 0; i < 3; ++i)
        Card("Discard " + std::to_string(i), Art(Art::Card(40 + i)), back, { 0.1f * float(i), 0.5f, 0 }, 8.0f * float(i - 1), i, true);
    for (int seat = 0; seat < 2; ++seat) {
        Vector3 place { 7.5f, seat == 0 ? -3.5f : 3.5f, 0 };
        Picture("Seat frame", Art(Art::SeatFrame()), place, 50)->SetSize({ 2.2f, 2.2f });
        Picture("Avatar", Art(Art::Avatar(seat + 3)), place, 51)->SetSize({ 1.8f, 1.8f });
    }
    auto* sparks = Transform::CreateObject("Sparks");
    sparks->SetPosition({ 0, 0.5f, 0 });
    auto* emitter = sparks->Owner()->AddComponent<ParticleEmitter>();
    emitter->SetBurst(60);
    emitter->SetLifetime(1000);   // alive for the whole run
    emitter->SetSpeed(0.2f);
    emitter->SetSize(0.3f, 0.3f);
    emitter->SetColor({ 1, 0.7f, 0.2f, 1 }, { 1, 0.7f, 0.2f, 1 });
    emitter->SetSortingOrder(200);
    emitter->Play();

    auto* canvas = RectTransform::CreateObject("Canvas");
    canvas->Owner()->AddComponent<Canvas>();
    auto* header = RectTransform::CreateObject("Header", canvas);
    header->Place({ 0.5f, 1 }, { 0, -50 }, { 1920, 100 });
    header->Owner()->AddComponent<Image>()->SetColor({ 0.1f, 0.12f, 0.2f, 0.9f });
    const char* labels[] = { "Round 2", "Target 100", "Chips 12,500", "Menu" };
    for (int i = 0; i < 4; ++i) {
        auto* label = RectTransform::CreateObject(labels[i], header);
        label->Place({ 0.125f + 0.25f * float(i), 0.5f }, { 0, 0 }, { 400, 80 });
        auto* text = label->Owner()->AddComponent<Text>();
        text->SetText(labels[i]);
        text->SetFontSize(36);
        text->SetColor(Color::White());
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
    Application::Step(1.0 / 60);
    return emitter;
}

// Everything a frame of the table costs in the window: the frame loop, the draw list
// and the software rasterising of every layer at 1920 x 1080.
void WholeRenderedTableFrame(benchmark::State& state)
{
    BuildFullTable();
    SdlRenderer renderer;
    if (!renderer.Ready()) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer.Draw(WorldScene::BuildFrame());
    for (auto _ : state) {
        Application::Step(1.0 / 60);
        renderer.Invalidate();   // draw even where nothing moved, as an animating table does
        benchmark::DoNotOptimize(renderer.Draw(WorldScene::BuildFrame()));
    }
    Application::ResetForTests();
}

BENCHMARK(WholeRenderedTableFrame)->Unit(benchmark::kMillisecond);

// The same table's frame without drawing: updates, tweens and the particles' step.
void UpdateOnlyTableFrame(benchmark::State& state)
{
    BuildFullTable();
    for (auto _ : state)
        Application::Step(1.0 / 60);
    Application::ResetForTests();
}

BENCHMARK(UpdateOnlyTableFrame)->Unit(benchmark::kMicrosecond);

// An idle table's frame in the window: the draw list is built and found unchanged.
void IdleTableFrame(benchmark::State& state)
{
    BuildFullTable()->Clear();
    SdlRenderer renderer;
    renderer.Draw(WorldScene::BuildFrame());
    for (auto _ : state) {
        Application::Step(1.0 / 60);
        benchmark::DoNotOptimize(renderer.Draw(WorldScene::BuildFrame()));
    }
    Application::ResetForTests();
}

BENCHMARK(IdleTableFrame)->Unit(benchmark::kMicrosecond);

// The same idle table as the window draws it: nothing changed, so no frame is built.
void IdleTableFrameInTheWindow(benchmark::State& state)
{
    BuildFullTable()->Clear();
    SdlRenderer renderer;
    renderer.DrawScene();
    for (auto _ : state) {
        Application::Step(1.0 / 60);
        benchmark::DoNotOptimize(renderer.DrawScene());
    }
    Application::ResetForTests();
}

BENCHMARK(IdleTableFrameInTheWindow)->Unit(benchmark::kMicrosecond);

}

#include "Wiring.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WorldScene.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "table/cards/Card.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/Deck.h"
#include "table/cards/TableOutsideGlowAnimation.h"
#include "table/cards/TableWorld.h"
#include "table/model/GameManager.h"

#include <array>
#include <cmath>

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// The table's world at 1920 x 1080 in the middle of a hand: a stock of 31, a fan of
// ten cards with two melds lit, three cards on the discard pile.
qb::TableWorld DealtTable(bool glowing)
{
    Application::ResetForTests();
    // The table asks the layers above it (the lobby's saloon, for one) as in the client.
    qb::WireClient();
    Screen::SetSize(1920, 1080);
    Art::RegisterAll();
    qb::GameManager::Instance()->SetState(qb::GameState::EnemyTurn);
    qb::TableWorld world = qb::BuildTableWorld();
    world.deck->Sync(31);
    for (int i = 0; i < 10; ++i) {
        float angle = -(float(i) - 4.5f) / 12 * 15;
        float radians = angle * 3.14159265f / 180;
        Vector3 slot = world.hand->Position() + Vector3 { -40 * std::sin(radians), 40 * std::cos(radians) - 40, 0 };
        qb::Card* card = qb::CardTemplate::Instantiate(world.hand->Owner(), slot, { 0, 0, angle });
        card->SetData(qb::CardData(std::array { 0, 1, 2, 16, 29, 42, 9, 22, 35, 52 }[i]));
        card->SetSortingOrderId(i);
        card->SetGroupId(i < 3 ? 0 : (i < 6 ? 1 : -1));
    }
    for (int i = 0; i < 3; ++i) {
        qb::Card* card = qb::CardTemplate::Instantiate(world.discardContainer->Owner(), world.discardContainer->Position(),
            { 0, 0, 4.0f * float(i - 1) });
        card->SetData(qb::CardData(40 + i));
        card->SetSortingOrderId(i);
        card->SetIsDraggable(false);
    }
    if (!glowing)
        world.glow->Owner()->SetActive(false);
    for (int i = 0; i < 3; ++i)
        Application::Step(1.0 / 60);
    return world;
}

// A table at rest: the frame is built and found unchanged, nothing is drawn.
void RestingTableFrame(benchmark::State& state)
{
    DealtTable(false);
    SdlRenderer renderer;
    renderer.Draw(WorldScene::BuildFrame());
    for (auto _ : state) {
        Application::Step(1.0 / 60);
        benchmark::DoNotOptimize(renderer.Draw(WorldScene::BuildFrame()));
    }
    Application::ResetForTests();
}
BENCHMARK(RestingTableFrame)->Unit(benchmark::kMicrosecond);

// Every frame drawn, as while anything moves: with the table's glow (1) or without (0).
void DrawnTableFrame(benchmark::State& state)
{
    DealtTable(state.range(0) != 0);
    SdlRenderer renderer;
    for (auto _ : state) {
        Application::Step(1.0 / 60);
        renderer.Invalidate();
        benchmark::DoNotOptimize(renderer.Draw(WorldScene::BuildFrame()));
    }
    Application::ResetForTests();
}
BENCHMARK(DrawnTableFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One card in flight over the resting table, as while a card is thrown: each frame draws
// only where the card was and where it is.
void MovingCardFrame(benchmark::State& state)
{
    qb::TableWorld world = DealtTable(false);
    SdlRenderer renderer;
    renderer.Draw(WorldScene::BuildFrame());
    qb::Card* card = qb::CardTemplate::Instantiate(world.discardContainer->Owner(), world.discardContainer->Position(), { 0, 0, 0 });
    card->SetData(qb::CardData(7));
    card->SetSortingOrderId(9);
    card->SetIsDraggable(false);
    auto* moving = Transform::Of(card->Owner());
    Vector3 from = world.hand->Position(), to = world.discardContainer->Position();
    int frame = 0;
    for (auto _ : state) {
        float t = float(frame++ % 60) / 60;
        moving->SetPosition(from + (to - from) * t);
        moving->SetLocalEulerAngles({ 0, 0, 30 * (1 - t) });
        Application::Step(1.0 / 60);
        benchmark::DoNotOptimize(renderer.Draw(WorldScene::BuildFrame()));
    }
    Application::ResetForTests();
}
BENCHMARK(MovingCardFrame)->Unit(benchmark::kMillisecond);

// The frame loop alone: the cards' per-frame steps and the tweens.
void TableUpdateOnly(benchmark::State& state)
{
    DealtTable(true);
    for (auto _ : state)
        Application::Step(1.0 / 60);
    Application::ResetForTests();
}
BENCHMARK(TableUpdateOnly)->Unit(benchmark::kMicrosecond);

}

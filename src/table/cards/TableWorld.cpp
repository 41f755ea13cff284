/*
 * Builds the objects of the card table in code and hands back a struct of pointers to them. One
 * entry function creates the root, then calls a helper for each part, passing the same TableWorld
 * so that a later helper can use what an earlier one stored: the stock needs the enemy seat, which
 * is placed before it. The helpers hang their objects under the root, give places in world
 * coordinates and layer the flat scenery by sorting order, counted up from the felt. The discard
 * step also registers its card container with Card.
 */
#include "table/cards/TableWorld.h"

#include "engine/BuildScope.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteWhenShown.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"
#include "engine/art/Art.h"
#include "table/cards/CameraManager.h"
#include "table/cards/Card.h"
#include "table/cards/CardManager.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/Deck.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/TableEnvironmentController.h"
#include "table/cards/TableOutsideGlowAnimation.h"
#include "engine/WorldText.h"

#include <array>

namespace qb {

namespace {

using engine::Transform;
using engine::Vector3;

// The scenery counts up from here: felt at -100, glow and pile slots at -99, emblems and joker
// mark at -98. A new layer of the table surface should be given as an offset from this value, so
// that the order holds if the base moves.
constexpr int FeltOrder = -100;
constexpr engine::Color TableBackground { 0.03f, 0.12f, 0.07f, 1 };

// The position is a world position even under a parent. That is why a child can be given its
// parent's own coordinates and land exactly on it, instead of being offset twice.
Transform* Place(const char* name, Transform* parent, Vector3 position)
{
    auto* transform = Transform::CreateObject(name, parent);
    transform->SetPosition(position);
    return transform;
}

engine::VirtualCamera* SetUp(const char* name, Transform* parent, Vector3 position, float lens)
{
    auto* view = Place(name, parent, position)->Owner()->AddComponent<engine::VirtualCamera>();
    view->SetOrthographicSize(lens);
    return view;
}

// The real camera and the three views share z -10 and differ in height and lens. A smaller lens
// shows less of the table: the default is 10, throwing 9 and zoomed 8.5, while the throwing and
// zoomed views also look 0.6 and 1 unit higher.
void BuildCameras(TableWorld& world, Transform* root)
{
    auto* eye = Place("Main Camera", root, { 0, 0, -10 });
    eye->Owner()->SetTag("MainCamera");
    world.camera = eye->Owner()->AddComponent<engine::Camera>();
    world.camera->SetOrthographicSize(TableWorld::DefaultLens);
    world.camera->SetBackgroundColor(TableBackground);
    world.cameras = root->Owner()->AddComponent<CameraManager>();
    world.cameras->vCamDefault = SetUp("Default View", root, { 0, 0, -10 }, TableWorld::DefaultLens);
    world.cameras->vCamThrowing = SetUp("Throwing View", root, { 0, 0.6f, -10 }, TableWorld::DefaultLens - 1);
    world.cameras->vCamZoomed = SetUp("Zoomed View", root, { 0, 1, -10 }, TableWorld::DefaultLens - 1.5f);
}

// The felt reaches past every screen shape the lens allows.
void BuildFelt(TableWorld& world, Transform* root)
{
    auto* felt = Place("Felt", root, {})->Owner()->AddComponent<engine::SpriteRenderer>();
    // The felt is the largest picture the client draws: a lobby that never opens a table never holds it.
    engine::SpriteWhenShown::Attach(felt->Owner(), [] { return engine::Resources::LoadSprite(engine::Art::FeltPath); });
    felt->SetSize({ 48, 27 });
    felt->SetSortingOrder(FeltOrder);
    world.felt = felt->Owner();
}

// A soft light over the table that swells and fades.
void BuildGlow(TableWorld& world, Transform* root)
{
    auto* glow = Place("Table Glow", root, {})->Owner()->AddComponent<engine::SpriteRenderer>();
    // Only its halo shows (the quad itself is all but transparent), and its soft edges
    // lie beyond every screen shape, so the whole table breathes light evenly.
    glow->SetSize({ 90, 60 });
    glow->SetColor({ 1, 1, 1, 0.004f });
    glow->GetMaterial().SetColor("_GlowColor", { 1, 0.85f, 0.45f, 0.35f });
    glow->SetSortingOrder(FeltOrder + 1);
    world.glow = glow->Owner()->AddComponent<TableOutsideGlowAnimation>();
    // Once there and back each time the table appears: a glow breathing for ever would
    // have every frame drawn again, and a full-screen halo triples a frame's cost.
    world.glow->loops = 2;
}

// The text box grows with the font: size 5 gives a box of 30 by 7, and size 0.9 one of 5.4 by
// 1.26. A text much wider than six times its size needs another factor.
engine::WorldText* Label(const char* name, Transform* parent, Vector3 position, const char* text, float size,
    engine::Color colour)
{
    auto* label = Place(name, parent, position)->Owner()->AddComponent<engine::WorldText>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetSize({ size * 6, size * 1.4f });
    label->SetColor(colour);
    label->SetSortingOrder(FeltOrder + 2);
    return label;
}

// Each saloon's emblem faintly on the felt, and the mark of a table that plays with jokers.
void BuildEnvironment(TableWorld& world, Transform* root)
{
    auto* dress = Place("Table Environment", root, {});
    world.environment = dress->Owner()->AddComponent<TableEnvironmentController>();
    constexpr std::array<const char*, 5> Emblems { "\u2663", "\u2666", "\u2665", "\u2660", "\u2605" };
    for (size_t i = 0; i < Emblems.size(); ++i) {
        // The emblems share one spot and start inactive, so showing two at once would print them
        // over each other. The order of the array is the order of saloonGraphics: index 0 is the
        // object named "Saloon 1".
        auto* emblem = Label(("Saloon " + std::to_string(i + 1)).c_str(), dress, { 0, -1.8f, 0 }, Emblems[i], 5, { 0, 0, 0, 0.12f });
        emblem->Owner()->SetActive(false);
        world.environment->saloonGraphics.push_back(emblem->Owner());
    }
    auto* joker = Label("Joker Mark", dress, { -7.2f, 2.6f, 0 }, "\u2605 JOKERS", 0.9f, { 1, 0.84f, 0.3f, 0.9f });
    joker->Owner()->SetActive(false);
    world.environment->jokerIcon = joker->Owner();
}

// A faint card-sized slot on the felt under a pile.
engine::GameObject* PileBase(const char* name, Transform* parent)
{
    // Takes the parent's world position, so the slot lies right under the pile whatever the
    // parent's place.
    auto* base = Place(name, parent, parent->Position())->Owner()->AddComponent<engine::SpriteRenderer>();
    base->SetSprite(CardManager::Instance()->GetFlippedSprite());
    base->SetSize(CardTemplate::FaceSize);
    base->SetColor({ 0, 0, 0, 0.25f });
    base->SetSortingOrder(FeltOrder + 1);
    // Four per cent larger than a shrunk card, which leaves a thin rim visible around a pile lying
    // on it.
    Transform::Of(base->Owner())->SetLocalScale(Card::ShrunkScale * 1.04f);
    return base->Owner();
}

// Reads world.enemyAvatarPosition while filling the scene, so the enemy seat must be placed before
// this runs; otherwise the deck would be given a null seat. The scene is complete before SetScene
// passes it on.
void BuildStock(TableWorld& world, Transform* root)
{
    auto* stock = Place("Deck", root, TableWorld::StockPosition);
    Deck::Scene scene;
    scene.emptyBg = PileBase("Deck Base", stock);
    scene.cardContainer = Place("Deck Cards", stock, TableWorld::StockPosition);
    scene.enemyAvatarPosition = world.enemyAvatarPosition;
    world.deck = stock->Owner()->AddComponent<Deck>();
    world.deck->SetScene(scene);
    world.dealStartArea = Place("Deal Start", root, TableWorld::StockPosition);
}

// The container of the discarded cards doubles as the throw area, so both names point at one
// transform. Card is told of the container through a static call, which means that building
// another table replaces the container for cards in general.
void BuildDiscard(TableWorld& world, Transform* root)
{
    world.discardArea = Place("Discard Area", root, TableWorld::DiscardPosition);
    PileBase("Discard Base", world.discardArea);
    world.discardContainer = Place("Discard Cards", world.discardArea, TableWorld::DiscardPosition);
    world.throwArea = world.discardContainer;
    Card::SetDiscardContainer(world.discardContainer);
}

}

TableWorld BuildTableWorld()
{
    // Declared first so that the scope spans the whole build and ends when the function returns.
    engine::BuildScope scope;
    TableWorld world;
    auto* root = Transform::CreateObject("Table World");
    world.root = root->Owner();
    BuildCameras(world, root);
    BuildFelt(world, root);
    BuildGlow(world, root);
    BuildEnvironment(world, root);
    world.enemyAvatarPosition = Place("Enemy Seat", root, TableWorld::EnemySeatPosition);
    world.playerAvatarPosition = Place("Player Seat", root, TableWorld::PlayerSeatPosition);
    world.playerWaitingPosition = Place("Player Waiting Seat", root, TableWorld::PlayerWaitingPosition);
    // The stock comes after the seats because it reads the enemy seat from the struct.
    BuildStock(world, root);
    BuildDiscard(world, root);
    world.hand = Place("Hand", root, TableWorld::HandPosition);
    world.animationLayer = Place("Animation Layer", root, {});
    world.finishingThrow = FinishingThrowAnimation::Build(world.root);
    return world;
}

}

#include "table/cards/TableWorld.h"

#include "engine/BuildScope.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"
#include "engine/art/Art.h"
#include "table/cards/CameraManager.h"
#include "table/cards/Card.h"
#include "table/cards/CardManager.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/Deck.h"
#include "table/cards/FinishingThrowAnimation.h"

namespace qb {

namespace {

using engine::Transform;
using engine::Vector3;

constexpr int FeltOrder = -100;
constexpr engine::Color TableBackground { 0.03f, 0.12f, 0.07f, 1 };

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
    felt->SetSprite(engine::Resources::LoadSprite(engine::Art::FeltPath));
    felt->SetSize({ 48, 27 });
    felt->SetSortingOrder(FeltOrder);
    world.felt = felt->Owner();
}

// A faint card-sized slot on the felt under a pile.
engine::GameObject* PileBase(const char* name, Transform* parent)
{
    auto* base = Place(name, parent, parent->Position())->Owner()->AddComponent<engine::SpriteRenderer>();
    base->SetSprite(CardManager::Instance()->GetFlippedSprite());
    base->SetSize(CardTemplate::FaceSize);
    base->SetColor({ 0, 0, 0, 0.25f });
    base->SetSortingOrder(FeltOrder + 1);
    Transform::Of(base->Owner())->SetLocalScale(Card::ShrunkScale * 1.04f);
    return base->Owner();
}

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
    engine::BuildScope scope;
    TableWorld world;
    auto* root = Transform::CreateObject("Table World");
    world.root = root->Owner();
    BuildCameras(world, root);
    BuildFelt(world, root);
    world.enemyAvatarPosition = Place("Enemy Seat", root, TableWorld::EnemySeatPosition);
    world.playerAvatarPosition = Place("Player Seat", root, TableWorld::PlayerSeatPosition);
    world.playerWaitingPosition = Place("Player Waiting Seat", root, TableWorld::PlayerWaitingPosition);
    BuildStock(world, root);
    BuildDiscard(world, root);
    world.hand = Place("Hand", root, TableWorld::HandPosition);
    world.animationLayer = Place("Animation Layer", root, {});
    world.finishingThrow = FinishingThrowAnimation::Build(world.root);
    return world;
}

}

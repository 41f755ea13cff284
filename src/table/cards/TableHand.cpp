#include "table/cards/TableHand.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "table/cards/CardManager.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/Deadwood.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/Hand.h"
#include "table/cards/TableModelLink.h"
#include "table/cards/TableWorld.h"

namespace qb {

namespace {

using engine::Transform;
using engine::Vector3;

// The fan turns about a point this far below the hand's anchor: neighbouring cards stand
// 1.25 degrees apart, which leaves each card's rank corner in view.
constexpr float FanRadius = 60;
constexpr int CounterOrder = 400;

Hand* AddHand(const TableWorld& world)
{
    auto* hand = world.hand->Owner()->AddComponent<Hand>();
    Hand::Settings settings;
    const Vector3 anchor = world.hand->Position();
    settings.origin = { 0, FanRadius, 0 };
    settings.offset = { anchor.x, anchor.y - FanRadius, anchor.z };
    settings.throwArea = world.throwArea;
    settings.dealStartArea = world.dealStartArea;
    settings.opponentAvatarWorldPosition = world.enemyAvatarPosition;
    hand->Configure(settings);
    return hand;
}

// The faint outline that marks an empty pile.
engine::GameObject* DropMarker(Transform* parent)
{
    auto* marker = Transform::CreateObject("Drop Helper", parent);
    marker->SetPosition(parent->Position());
    auto* outline = marker->Owner()->AddComponent<engine::SpriteRenderer>();
    outline->SetSprite(CardManager::Instance()->GetFlippedSprite());
    outline->SetSize(CardTemplate::FaceSize);
    outline->SetColor({ 1, 1, 1, 0.12f });
    outline->SetSortingOrder(-98);
    marker->SetLocalScale(Card::ShrunkScale);
    return marker->Owner();
}

DiscardArea* AddDiscard(const TableWorld& world)
{
    auto* pile = world.discardArea->Owner()->AddComponent<DiscardArea>();
    DiscardArea::Settings settings;
    settings.container = world.discardContainer;
    settings.animationLayer = world.animationLayer;
    settings.enemyAvatarPosition = world.enemyAvatarPosition;
    settings.playerAvatarPosition = world.playerAvatarPosition;
    settings.dropHelper = DropMarker(world.discardArea);
    pile->Configure(settings);
    return pile;
}

// Right of the fan, level with it: the dragged card never covers it.
Deadwood* AddCounter(const TableWorld& world)
{
    const Vector3 anchor = world.hand->Position();
    auto* object = Transform::CreateObject("Deadwood", world.root);
    auto* label = object->Owner()->AddComponent<engine::WorldText>();
    label->SetFontSize(1.1f);
    label->SetSize({ 5, 1.6f });
    label->SetSortingOrder(CounterOrder);
    auto* counter = object->Owner()->AddComponent<Deadwood>();
    counter->SetLabel(label);
    // Shown between the Pass and Sort buttons, clear of both and of the fan.
    counter->SetPositions({ anchor.x + 11, anchor.y - 6, 0 }, { anchor.x + 11, anchor.y + 3.6f, 0 });
    return counter;
}

}

TableHand AddHandAndPiles(const TableWorld& world)
{
    TableHand parts;
    world.root->AddComponent<TableModelLink>();
    parts.hand = AddHand(world);
    parts.discard = AddDiscard(world);
    parts.deadwood = AddCounter(world);
    return parts;
}

}

/*
 * Fills a row with cards and flies lay-offs onto its ends. Placing a card takes over the existing
 * object, while a lay-off works on a fresh copy and leaves the deadwood card in its own row. Both
 * paths keep the card list in left-to-right order, since its first and last entries decide where
 * the next lay-off lands and list position gives the sorting order. Initial cards therefore go in
 * before lay-offs, and a flag held through the flight keeps lay-offs one at a time.
 */
#include "table/ending/EndingGroup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "engine/Tween.h"
#include "table/cards/Card.h"
#include "table/cards/CardTemplate.h"
#include "table/ending/EndingSounds.h"

#include <algorithm>

namespace qb {

using engine::Vector3;

namespace {

engine::Tween MoveLocal(engine::Transform* transform, Vector3 end, float duration)
{
    const auto property = engine::TransformProperties::LocalPosition(transform);
    return engine::Tweens::To(property.get, property.set, end, duration).SetTarget(transform).SetLink(transform->Owner());
}

}

void EndingGroup::Start()
{
    Owner()->SetTag(ContainerTag);
}

void EndingGroup::AddFromHand(Card* card, int index, bool isDeadwood)
{
    Place(card, index, isDeadwood, true);
}

void EndingGroup::AddFromOpponent(Card* card, int index, bool isDeadwood)
{
    Place(card, index, isDeadwood, false);
}

void EndingGroup::Place(Card* card, int index, bool isDeadwood, bool fromHand)
{
    if (isDeadwood)
        PlayEndingSound(SoundKey::CardPlace);
    // Appends in call order whatever the index says, so callers must pass indexes rising from 0.
    _cards.push_back(card);
    card->InEndingGroup = true;
    auto* transform = card->GetTransform();
    // A hand card arrives turned with the fan.
    if (fromHand)
        transform->SetLocalEulerAngles({ 0, 0, 0 });
    // Putting the world position back after the parent change makes the move start where the card
    // was seen.
    const Vector3 world = transform->Position();
    card->Owner()->SetParent(Owner());
    transform->SetPosition(world);
    // Slots are 0.72 apart, so index 2 goes to local x 1.44.
    auto move = card->MoveToEndingGroup({ MinHorizontalGap * static_cast<float>(index), 0, 0 }, SmallScale, IsPlayer);
    card->SetSortingOrderId(index);
}

Card* EndingGroup::FindCard(int id) const
{
    const auto found = std::find_if(_cards.begin(), _cards.end(), [id](const Card* card) { return card && card->Id() == id; });
    return found == _cards.end() ? nullptr : *found;
}

// Assumes the leftmost card sits at the row's origin. Three cards reach 1.44 to the right: the
// centre is 0.72 right of the origin and the half width 0.8235 + 0.72 = 1.5435. A count of 0 gives
// the box of one card.
EndingGroup::Box EndingGroup::ComputeBounds(int cardCount) const
{
    const Vector3 origin = engine::Transform::Of(Owner())->Position();
    const Vector3 half { FullCardWidth * 0.5f, 4.88f * SmallScale * 0.5f, 0 };
    const float right = MinHorizontalGap * static_cast<float>(std::max(cardCount - 1, 0));
    return { { origin.x + right * 0.5f, origin.y, origin.z }, { half.x + right * 0.5f, half.y, 0 } };
}

void EndingGroup::ShiftRight()
{
    auto* transform = engine::Transform::Of(Owner());
    const auto property = engine::TransformProperties::Position(transform);
    const Vector3 at = transform->Position();
    engine::Tweens::To(property.get, property.set, Vector3 { at.x + MinHorizontalGap, at.y, at.z }, DurationAdd)
        .SetEase(engine::Ease::OutExpo)
        .SetTarget(transform)
        .SetLink(Owner());
}

engine::Task<Card*> EndingGroup::AddLeft(Card* deadwoodCard, engine::CancellationToken token)
{
    return AddAtEnd(deadwoodCard, true, std::move(token));
}

engine::Task<Card*> EndingGroup::AddRight(Card* deadwoodCard, engine::CancellationToken token)
{
    return AddAtEnd(deadwoodCard, false, std::move(token));
}

// Gives null, with no sound or event, when a lay-off is already running or there is no card.
engine::Task<Card*> EndingGroup::AddAtEnd(Card* deadwoodCard, bool left, engine::CancellationToken token)
{
    if (_isAddingCard || !deadwoodCard)
        co_return nullptr;
    PlayEndingSound(SoundKey::CardAdd);
    // The row moves 0.72 right while the copy settles 0.72 left of the old first card, so it ends
    // where that card stood.
    if (left)
        ShiftRight();
    _isAddingCard = true;
    // Handlers see the flag set but the list still without the new card.
    OnBeforeCardAdded.Raise(this);
    // Must be read before the insertion, or the copy would be its own neighbour. An empty row
    // gives the local origin as target.
    const Card* neighbour = left ? GetLeftCard() : GetRightCard();
    Vector3 target = neighbour ? neighbour->GetTransform()->LocalPosition() : Vector3 {};
    target.x += neighbour ? (left ? -MinHorizontalGap : MinHorizontalGap) : 0;
    Card* copy = CreateCopyOfDeadwood(deadwoodCard);
    copy->InEndingGroup = true;
    if (left)
        _cards.insert(_cards.begin(), copy);
    else
        _cards.push_back(copy);
    // A card inserted at the left shifts every index, so the whole row is renumbered.
    RefreshSortingOrders();
    auto* transform = copy->GetTransform();
    const Vector3 world = transform->Position();
    copy->Owner()->SetParent(Owner());
    transform->SetPosition(world);
    transform->SetLocalScale({ SmallScale, SmallScale, SmallScale });
    engine::Handle<EndingGroup> self(this);
    co_await MoveLocal(transform, target, DurationAdd).SetEase(engine::Ease::OutExpo).WithCancellation(token);
    // The row can be destroyed during the flight, so no member may be touched before this check.
    if (!self)
        co_return nullptr;
    copy->AddedToGroupAsAddable();
    OnAfterCardAdded.Raise(this);
    _isAddingCard = false;
    co_return copy;
}

Card* EndingGroup::CreateCopyOfDeadwood(Card* deadwoodCard)
{
    auto* copy = CardTemplate::Instantiate(nullptr, deadwoodCard->GetTransform()->Position());
    copy->SetData(CardData(deadwoodCard->Id()));
    copy->OverrideScale = SmallScale;
    return copy;
}

void EndingGroup::RefreshSortingOrders()
{
    for (size_t i = 0; i < _cards.size(); ++i)
        _cards[i]->SetSortingOrderId(static_cast<int>(i));
}

}

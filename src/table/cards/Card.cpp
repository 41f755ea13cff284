/*
 * Runs a table card's state, looks and drag gesture. A press that passes the checks in
 * OnPointerDown starts a drag in BeginDrag; pointer events then only record the screen position,
 * and Update moves the card and reports to the registered hand until EndDrag hands over the drop
 * point. Sorting order, scale and draggability are stored at once but reach the engine objects at
 * the end of Update. Parts must be set and Awake run before Start, which brings the visuals in
 * line with the stored state.
 */
#include "table/cards/Card.h"

#include "engine/BoxCollider2D.h"
#include "engine/Debug.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "engine/ui/EventSystem.h"
#include "foundation/Constants.h"
#include "foundation/Helpers.h"
#include "table/cards/CardManager.h"
#include "table/cards/ShiningCard.h"
#include "table/cards/TableChatState.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"

#include <fmt/format.h>

namespace qb {

namespace {

bool TableInPlay()
{
    auto* game = GameManager::Instance();
    return game && game->InPlayingState();
}

bool HandIsDealing()
{
    // With no hand registered, nothing counts as dealing.
    auto* hand = CardDragReceiver::Current();
    return hand && hand->IsDealing();
}

bool ChatIsOpen() { return TableChatState::IsChatVisible(); }

bool TutorialForbidsStockTake()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode() && !tutorial->CanTakeFromDeck();
}

}

void Card::SetParts(const Parts& parts)
{
    _parts = parts;
    // Written directly, without marking it for ApplyDeferred; Start shows it through
    // RefreshDisabler.
    _isDraggable = parts.isDraggable;
}

// Kept from the first call, so a card destroyed this frame still reaches its own
// transform instead of being given a new one.
engine::Transform* Card::GetTransform() const
{
    if (!_transform)
        _transform = engine::Transform::Of(Owner());
    return _transform;
}

// ---------------------------------------------------------------- identity

void Card::SetData(const CardData& data)
{
    _data = data;
    Owner()->SetName(data.ToString());
    // Needs a CardManager instance as soon as there is a base renderer.
    if (_parts.baseRenderer)
        _parts.baseRenderer->SetSprite(CardManager::Instance()->GetSpriteWithId(data.Id()));
}

engine::Rect Card::Bounds() const { return _parts.baseRenderer ? _parts.baseRenderer->Bounds() : engine::Rect {}; }

// ---------------------------------------------------------------- marks

void Card::SetInDeck(bool inDeck)
{
    _inDeck = inDeck;
    if (_parts.textCount)
        _parts.textCount->Owner()->SetActive(inDeck);
}

void Card::SetIsEndingCard(bool isEndingCard)
{
    _isEndingCard = isEndingCard;
    RefreshDisabler();
}

void Card::SetGroupId(int groupId)
{
    if (groupId == _groupId)
        return;
    _groupId = groupId;
    UpdateHighlight();
}

void Card::Ungroup()
{
    if (_groupId != -1)
        SetGroupId(-1);
}

void Card::SetIsFullCollider(bool full)
{
    if (full == _isFullCollider)
        return;
    _isFullCollider = full;
    UpdateColliderSize();
}

void Card::UpdateHighlight()
{
    // Warns only when all three are missing; a single missing highlight is skipped below.
    if (!_parts.highlights[0] && !_parts.highlights[1] && !_parts.highlights[2]) {
        engine::Debug::LogWarning("Highlights are null at update!");
        return;
    }
    // The group id is the index of the highlight to light: id 1 lights the second and turns off
    // the others, and -1 matches none, so all go dark.
    for (int k = 0; k < int(_parts.highlights.size()); ++k)
        if (auto* highlight = _parts.highlights[k])
            highlight->SetActive(_groupId == k);
}

void Card::ClearHighlights()
{
    if (!_parts.highlights[0] && !_parts.highlights[1] && !_parts.highlights[2]) {
        engine::Debug::LogWarning("Highlights are null at clear!");
        return;
    }
    for (auto* highlight : _parts.highlights)
        if (highlight)
            highlight->SetActive(false);
}

void Card::RefreshDisabler()
{
    // An ending card stays undimmed by the disabler even though it cannot be dragged.
    if (_parts.disabler)
        _parts.disabler->SetActive(!_isDraggable && !_isEndingCard);
}

void Card::UpdateColliderSize()
{
    const engine::Vector2 size = _isFullCollider ? BoxColliderSizeLast : _boxColliderSize;
    const engine::Vector2 offset = _isFullCollider ? BoxColliderOffsetLast : _boxColliderOffset;
    // The disabler may carry a collider of its own, which has to keep the same shape as the
    // card's.
    engine::BoxCollider2D* disabler = _parts.disabler ? _parts.disabler->GetComponent<engine::BoxCollider2D>() : nullptr;
    for (auto* collider : { _boxCollider2D, disabler }) {
        if (!collider)
            continue;
        collider->SetSize(size);
        collider->SetOffset(offset);
    }
}

// ---------------------------------------------------------------- deferred values

void Card::SetSortingOrderId(int order)
{
    // Compared with the last value written, not the last applied: 0, 100 and 0 again within one
    // frame leaves the flag set and applies 0.
    if (order == _sortingOrderId)
        return;
    _sortingOrderId = order;
    _orderInvalidated = true;
}

void Card::SetIsDraggable(bool draggable)
{
    if (draggable == _isDraggable)
        return;
    _isDraggable = draggable;
    _draggableInvalidated = true;
}

void Card::SetTargetScale(engine::Vector3 scale)
{
    engine::Vector3 d = scale - _targetScale;
    // Squared length, so targets closer than 0.00001 count as equal. ShrunkScale to GrownScale
    // differs by 0.08 on each axis, giving 0.0192, and passes.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f)
        return;
    _targetScale = scale;
    _scaleInvalidated = true;
}

void Card::ApplyDeferred()
{
    if (_orderInvalidated) {
        if (_sortingGroup)
            _sortingGroup->SetSortingOrder(_sortingOrderId);
        _orderInvalidated = false;
    }
    if (_scaleInvalidated) {
        GetTransform()->SetLocalScale(_targetScale);
        _scaleInvalidated = false;
    }
    if (_draggableInvalidated) {
        if (_boxCollider2D)
            _boxCollider2D->SetEnabled(_isDraggable);
        RefreshDisabler();
        _draggableInvalidated = false;
    }
}

// ---------------------------------------------------------------- face and state

void Card::ShowSide(bool backShown)
{
    if (_parts.baseRenderer)
        _parts.baseRenderer->SetSortingOrder(backShown ? -1 : 1);
    if (_parts.backRenderer)
        _parts.backRenderer->SetSortingOrder(backShown ? 1 : -1);
}

void Card::SetFlipped(bool flipped, bool animated, bool longFlip)
{
    // Taken before the field is overwritten. Only the instant path uses it; an animated flip runs
    // even when the side stays the same.
    bool changed = flipped != _isFlipped;
    _isFlipped = flipped;
    // Highlights go out while the back shows. The group id is kept, so turning the card face up
    // lights the right one again.
    if (flipped)
        ClearHighlights();
    else
        UpdateHighlight();
    if (animated) {
        AnimatedFlip(flipped, longFlip ? GameConstants::CardFlipDuration : GameConstants::CardFlipDurationHalved);
        return;
    }
    if (!changed)
        return;
    ShowSide(flipped);
    GetTransform()->SetLocalEulerAngles(flipped ? RotationBack : RotationFront);
}

void Card::RecycleFromDeck()
{
    SetInDeck(false);
    InDiscard = false;
    SetIsDraggable(true);
    IsThrowable = false;
    UpdateColliderSize();
}

void Card::RepositionedInHand()
{
    SetIsDraggable(true);
    _isGlowing = false;
}

void Card::Remove()
{
    try {
        // Destroyed first, so that a motion awaiting a killed tween finds the card gone.
        engine::Transform* transform = GetTransform();
        engine::Destroy(Owner());
        // Stops the motions held by tag first, then whatever else still runs on the transform.
        for (auto& tween : _tagged)
            tween.Kill();
        engine::Tweens::KillTarget(transform);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

// ---------------------------------------------------------------- lifecycle

void Card::Awake()
{
    Owner()->SetTag(CustomTags::Card);
    _boxCollider2D = GetComponent<engine::BoxCollider2D>();
    if (_boxCollider2D) {
        // Keeps the collider's own shape, to be restored whenever the full collider is switched
        // off.
        _boxColliderSize = _boxCollider2D->Size();
        _boxColliderOffset = _boxCollider2D->Offset();
    }
    _sortingGroup = GetComponent<engine::SortingGroup>();
    _shiningCard = GetComponent<ShiningCard>();
}

void Card::Start()
{
    if (_parts.baseRenderer)
        _parts.baseRenderer->SetSprite(_data ? CardManager::Instance()->GetSpriteWithId(_data->Id()) : nullptr);
    auto* transform = GetTransform();
    transform->SetLocalScale(ShrunkScale);
    SetFlipped(StartFlipped, false);
    // SetFlipped changes nothing when StartFlipped equals the current side, so side and rotation
    // are set here in any case.
    ShowSide(_isFlipped);
    transform->SetLocalEulerAngles(_isFlipped ? RotationBack : RotationFront);
    RefreshDisabler();
    if (_parts.textCount) {
        _parts.textCount->Owner()->SetActive(_inDeck && LastCardIndex > 0);
        _parts.textCount->SetText(std::to_string(LastCardIndex));
    }
    UpdateColliderSize();
    // -1 means no override. The value goes straight to the transform and not into the target
    // scale, so a later SetTargetScale with a new value replaces it.
    if (OverrideScale != -1)
        transform->SetLocalScale({ OverrideScale, OverrideScale, OverrideScale });
    if (_parts.electricity)
        _parts.electricity->SetActive(false);
    if (_sortingGroup)
        _sortingGroup->SetSortingOrder(_sortingOrderId);
}

void Card::Update()
{
    // Moved before the deferred values are applied, so an order or scale the hand sets on this
    // card in CardMoved shows in the same frame.
    if (_pressHeld)
        FollowPointer();
    ApplyDeferred();
}

// ---------------------------------------------------------------- pointer

bool Card::IsPointerOverUIObject() const { return !engine::EventSystem::RaycastAll(_pointerScreen).empty(); }

engine::Vector3 Card::GetMousePos() const
{
    engine::Vector3 world = Helpers::ScreenToWorldPoint({ _pointerScreen.x, _pointerScreen.y, 0 });
    // Flattened to z 0, which is why the drag offset can carry the card's own z.
    world.z = 0;
    return world;
}

// The refusals of a press that end it without a word, in the order they are tested.
bool Card::PressIgnored() const
{
    // TableInPlay must stay first: it proves that the GameManager exists, and the code below uses
    // it without a check.
    if (!TableInPlay() || IsPointerOverUIObject() || ChatIsOpen())
        return true;
    auto* game = GameManager::Instance();
    // Waiting for a take response or a sync blocks only the piles; cards in the hand can still be
    // dragged.
    if ((game->Session().WaitingTakeResponse || game->AwaitsSync()) && (InDiscard || _inDeck))
        return true;
    return HandIsDealing() || InEndingGroup;
}

void Card::OnPointerDown(engine::PointerEventData& data)
{
    _pointerScreen = data.position;
    // Set even for a press that is then refused; FollowPointer does nothing until BeginDrag sets
    // _isDragging.
    _pressHeld = true;
    if (PressIgnored())
        return;
    if (_inDeck && TutorialForbidsStockTake()) {
        engine::Debug::Log("Cannot take from stack at this tutorial step");
        return;
    }
    if (!_isDraggable) {
        if (InDiscard)
            engine::Debug::Log("Discard is not draggable!");
        else if (_inDeck)
            engine::Debug::Log("Deck is not draggable");
        return;
    }
    if (IsMoving) {
        engine::Debug::Log(fmt::format("{} is moving.", ToString()));
        return;
    }
    BeginDrag();
}

void Card::BeginDrag()
{
    _dragStartedAt = engine::Time::RealTime();
    _isDragging = true;
    engine::Vector3 position = GetTransform()->Position();
    engine::Vector3 pointer = GetMousePos();
    // Keeps the grabbed spot under the pointer: a card at x 3 grabbed at 2.5 has offset 0.5, and a
    // pointer at 4 puts it at 4.5. The z is the card's depth, not a difference.
    _dragOffset = { position.x - pointer.x, position.y - pointer.y, position.z };
    Ungroup();
    if (_inDeck) {
        SetSortingOrderId(DraggedSortingOrder);
        // Set before the event, so listeners can already read where the card came from.
        DraggedFrom = DragSource::Deck;
        OnTakenFromDeck.Raise(this);
    } else if (InDiscard) {
        SetSortingOrderId(DraggedSortingOrder);
        DraggedFrom = DragSource::Discard;
        OnTakenFromDiscard.Raise(this);
    } else {
        DraggedFrom = DragSource::Hand;
    }
    DragStarted.Raise(this);
    SetIsDraggable(true);
    // Read after the events, so an order given by a listener is the one EndDrag restores. If none
    // was given, a card from a pile keeps 100.
    _dragStartSortingOrderId = _sortingOrderId;
    GetTransform()->SetLocalEulerAngles(RotationFront);
}

void Card::OnInitializePotentialDrag(engine::PointerEventData& data)
{
    // The card follows the finger from the first pixel, as a touch drag does.
    data.useDragThreshold = false;
}

void Card::OnDrag(engine::PointerEventData& data) { _pointerScreen = data.position; }

bool Card::DragFrozen() const
{
    // While one of these holds, the card stays put and the hand hears nothing. The drag itself is
    // not ended, so it goes on once the condition clears.
    return engine::EventSystem::TouchCount() > 1 || !TableInPlay() || IsPointerOverUIObject() || InEndingGroup
        || HandIsDealing() || !_isDragging;
}

void Card::FollowPointer()
{
    if (DragFrozen())
        return;
    engine::Vector3 pointer = GetMousePos();
    // With an offset of 0.2 and the pointer at y 1.5, the sum 1.7 is cut to 1.
    float y = std::min(pointer.y + _dragOffset.y, MaxDragY);
    GetTransform()->SetPosition({ pointer.x + _dragOffset.x, y, _dragOffset.z });
    if (auto* hand = CardDragReceiver::Current())
        hand->CardMoved(this, pointer);
    else
        engine::Debug::LogError("No hand takes the card's drag");
}

void Card::OnPointerUp(engine::PointerEventData& data)
{
    _pointerScreen = data.position;
    _pressHeld = false;
    if (!TableInPlay())
        return;
    // Tested before chat and dealing, so a release over the UI ends the drag even during those.
    if (IsPointerOverUIObject()) {
        ReturnDraggedCardBackToHand();
        return;
    }
    if (ChatIsOpen() || HandIsDealing() || InEndingGroup)
        return;
    if (!_isDragging) {
        engine::Debug::Log("Mouse up in ! dragging card.");
        return;
    }
    EndDrag();
}

void Card::ReturnDraggedCardBackToHand()
{
    if (_isDragging)
        EndDrag();
}

void Card::EndDrag()
{
    DragTime dragged(engine::Time::RealTime() - _dragStartedAt);
    // Cleared before the hand is called, so ReturnDraggedCardBackToHand called from there does not
    // end the drag twice.
    _isDragging = false;
    _pressHeld = false;
    SetSortingOrderId(_dragStartSortingOrderId);
    IsThrowable = false;
    // Follows the capped card, not the pointer: a card held at y 1 with offset 0.2 gives 0.8 even
    // if the pointer is at 1.5.
    engine::Vector3 point = GetTransform()->Position() - _dragOffset;
    if (auto* hand = CardDragReceiver::Current())
        hand->CardDragEnded(this, point, dragged);
    else
        engine::Debug::LogError("No hand takes the card's drag");
    // Raised after the hand has dealt with the drop, and also when no hand is registered.
    DragEnded.Raise(this);
}

}

namespace qb {

namespace {

engine::Handle<engine::Transform>& DiscardContainer()
{
    // Created on first use and shared by all cards.
    static engine::Handle<engine::Transform> container;
    return container;
}

}

void Card::SetDiscardContainer(engine::Transform* container) { DiscardContainer() = container; }

engine::Vector3 Card::DiscardPileRotation()
{
    // Looked up at each call; without a pile the error is logged and a default rotation returned,
    // so the throw can still go on.
    if (auto* container = DiscardContainer().Get())
        return container->EulerAngles();
    engine::Debug::LogError("No discard pile to throw onto");
    return {};
}

}

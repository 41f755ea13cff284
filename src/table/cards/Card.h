#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"
#include "table/cards/DragSource.h"
#include "table/model/CardData.h"
#include "table/model/EndingResponse.h"

#include <array>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class BoxCollider2D;
class GameObject;
class SortingGroup;
class SpriteRenderer;
class Transform;
class WorldText;
}

namespace qb {

class Card;
class ShiningCard;

// The hand's side of a card's gesture. The hand implements it and registers itself
// while it lives (beside GameManager::Hand); a card dragged while no hand is registered
// logs an error and its drag goes nowhere.
class CardDragReceiver {
public:
    using DragTime = std::chrono::duration<double>;

    virtual ~CardDragReceiver() = default;
    virtual bool IsDealing() const = 0;
    // Every frame of a drag, with the pointer's world point (not capped).
    virtual void CardMoved(Card* card, engine::Vector3 pointer) = 0;
    // The card's world position without the grab offset, and how long it was held.
    virtual void CardDragEnded(Card* card, engine::Vector3 point, DragTime dragged) = 0;

    static void Register(CardDragReceiver* receiver) { _current = receiver; }
    static void Unregister(CardDragReceiver* receiver)
    {
        if (_current == receiver)
            _current = nullptr;
    }
    static CardDragReceiver* Current() { return _current; }

private:
    static inline CardDragReceiver* _current { nullptr };
};

// One visible playing card on the table: in the stock, the hand, the discard pile, an
// end-of-hand group or in flight between them. It turns the player's press, drag and
// release into calls on the hand and into its static events, and runs its own motions
// (CardMotions.cpp). Made from the card template (CardTemplate.h).
class Card final : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IDragHandler {
public:
    using EndingRef = std::shared_ptr<EndingResponse>;
    using DragTime = CardDragReceiver::DragTime;

    static constexpr engine::Vector3 ShrunkScale { 0.8f, 0.8f, 0.8f };
    static constexpr engine::Vector3 GrownScale { 0.88f, 0.88f, 0.88f };
    static constexpr engine::Vector3 FinishingThrowScale { 2, 2, 2 };
    static constexpr engine::Vector3 EnemyThrowStartScale { 0.5f, 0.5f, 0.5f };
    static constexpr engine::Vector2 BoxColliderSizeLast { 3.66f, 4.88f };
    static constexpr engine::Vector2 BoxColliderOffsetLast { 0, 0 };
    static constexpr engine::Color AddableColor { 0.8f, 0.8f, 0.8f, 1 };
    static constexpr engine::Color AddedToGroupColor { 0.9f, 0.85f, 0.8f, 1 };
    static constexpr engine::Vector3 RotationFront { 0, 0, 0 };
    static constexpr engine::Vector3 RotationMiddle { 0, 90, 0 };
    static constexpr engine::Vector3 RotationBack { 0, 180, 0 };

    // Tween tags: a motion stops the running tweens of its own tags on the card first.
    static constexpr int TweenIDGrow = 10;
    static constexpr int TweenIDShrink = 11;
    static constexpr int TweenIDRotate = 12;
    static constexpr int TweenIDMove = 13;
    static constexpr int TweenIDDestroy = 14;
    static constexpr int TweenIDThrow = 16;
    static constexpr int TweenIDFinishingThrow = 17;
    static constexpr int TweenIDScaleShine = 18;

    static constexpr float ThrowDuration = 0.5f;
    static constexpr float EnemyThrowDuration = ThrowDuration;
    static constexpr float FinishingThrowFirstStepDuration = 0.75f;
    static constexpr float FinishingThrowSecondStepDuration = 0.5f;
    static constexpr float PositionBeforeFinishingThrow = -15;
    // A card being dragged never rises above this world y, whatever the pointer does.
    static constexpr float MaxDragY = 1.0f;
    static constexpr int DraggedSortingOrder = 100;

    static inline engine::Event<Card*> DragStarted;
    static inline engine::Event<Card*> DragEnded;
    static inline engine::Event<Card*> OnTakenFromDeck;
    static inline engine::Event<Card*> OnTakenFromDiscard;
    static inline engine::Event<Card*> OnThrowStarted;
    static inline engine::Event<Card*, bool> OnThrowCompleted;
    static inline engine::Event<Card*, const EndingRef&> OnFinishingThrowStarted;
    static inline engine::Event<Card*, const EndingRef&> OnFinishingThrowInMiddle;
    static inline engine::Event<Card*, const EndingRef&> OnFinishingThrowCompleted;

    // The template's parts, handed over by the template before the card wakes.
    struct Parts {
        std::array<engine::GameObject*, 3> highlights {};
        engine::GameObject* disabler { nullptr };
        engine::WorldText* textCount { nullptr };
        engine::SpriteRenderer* backRenderer { nullptr };
        engine::SpriteRenderer* baseRenderer { nullptr };
        engine::GameObject* electricity { nullptr };
        bool isDraggable { true };
    };
    void SetParts(const Parts& parts);

    // ---- Identity and pictures
    const std::optional<CardData>& Data() const { return _data; }
    // Also renames the object and shows the face of the id: a card whose identity the
    // server corrects (a stock take confirmed with another id) changes face at once.
    void SetData(const CardData& data);
    int Id() const { return _data ? _data->Id() : -1; }
    std::string ToString() const { return _data ? _data->ToString() : "Undefined"; }
    engine::Rect Bounds() const;

    // ---- Placement and marks
    bool InDeck() const { return _inDeck; }
    void SetInDeck(bool inDeck);
    bool IsEndingCard() const { return _isEndingCard; }
    void SetIsEndingCard(bool isEndingCard);
    int GroupId() const { return _groupId; }
    void SetGroupId(int groupId);
    void Ungroup();
    bool IsFullCollider() const { return _isFullCollider; }
    void SetIsFullCollider(bool full);
    bool IsFlipped() const { return _isFlipped; }
    bool IsDragging() const { return _isDragging; }
    bool IsGlowing() const { return _isGlowing; }
    bool IsGrownUp() const { return _isGrownUp; }

    bool InDiscard { false };
    int Index { 0 };
    bool IsShadow { false };
    bool InEndingGroup { false };
    bool IsDeadwood { false };
    int LastCardIndex { 0 };
    bool StartFlipped { false };
    float OverrideScale { -1 };
    int DroppingIndex { 0 };
    bool InThrowingZone { false };
    bool IsThrowable { false };
    bool IsMoving { false };
    DragSource DraggedFrom { DragSource::Hand };
    engine::Vector3 RotationAfterUnflip { RotationFront };
    bool IsRemovedFromDeadwoodAsAddable { false };
    bool IsAddedToGroupAsAddable { false };

    // ---- Deferred values, applied once in the next frame with the last value written
    int SortingOrderId() const { return _sortingOrderId; }
    void SetSortingOrderId(int order);
    bool IsDraggable() const { return _isDraggable; }
    void SetIsDraggable(bool draggable);
    engine::Vector3 TargetScale() const { return _targetScale; }
    void SetTargetScale(engine::Vector3 scale);

    // ---- Face and state changes
    // flipped: the back shows. The animated turn takes twice 0.2 s with longFlip, else twice 0.1 s.
    void SetFlipped(bool flipped, bool animated = false, bool longFlip = false);
    void UnFlip(bool animated = false, bool longFlip = false) { SetFlipped(false, animated, longFlip); }
    void RecycleFromDeck();
    void Glow(bool on) { _isGlowing = on; }
    void RepositionedInHand();
    void Remove();
    void ReturnDraggedCardBackToHand();
    void UpdateHighlight();
    void ClearHighlights();
    void RefreshDisabler();
    void UpdateColliderSize();

    // ---- Pointer tests
    bool IsPointerOverUIObject() const;
    engine::Vector3 GetMousePos() const;

    // ---- Motions (CardMotions.cpp)
    void MoveTowardsRotating(int slotIndex, engine::Vector3 position, engine::Vector3 rotation, float duration);
    void PositionAt(int slotIndex, engine::Vector3 position);
    engine::Task<> MoveTowardsDealing(engine::Vector3 position, engine::Vector3 rotation);
    void OnDealingComplete();
    void Rotate(engine::Vector3 rotation);
    void RotateInstant(engine::Vector3 rotation);
    void Grow(bool neighbour = false);
    void Shrink();
    engine::Task<> Throw(engine::Vector3 targetPosition, engine::Vector3 targetScale, bool isEnemy, bool isIdle);
    void PrepareForFinishingThrow();
    void FinishingThrow(engine::Vector3 targetPosition, engine::Vector3 targetScale, EndingRef response, bool isEnemy);
    void Shine();
    engine::Task<> MoveToEndingGroup(engine::Vector3 localPosition, float targetScale, bool isPlayer);
    void RemovedFromDeadwoodAsAddable();
    void AddedToGroupAsAddable();
    engine::Task<> RemoveWithFade();

    engine::Transform* GetTransform() const;

    // The discard pile's card container: throws end turned like it. The table's world
    // registers it when it builds the pile.
    static void SetDiscardContainer(engine::Transform* container);

    // Pointer moments from the event system.
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool PressIgnored() const;
    bool DragFrozen() const;
    void BeginDrag();
    void FollowPointer();
    void EndDrag();
    void ApplyDeferred();
    void ShowSide(bool backShown);
    void OnMoveComplete();
    void AnimatedFlip(bool flipped, float half);
    engine::Task<> RunFinishingThrow(engine::Vector3 targetPosition, engine::Vector3 targetScale, EndingRef response,
        bool isEnemy);
    // The card's running tween of a tag; a new one of the same tag replaces it.
    engine::Tween& Tagged(int tag) { return _tagged[tag - TweenIDGrow]; }
    void StopTweens(std::initializer_list<int> tags);
    static engine::Vector3 DiscardPileRotation();

    Parts _parts;
    mutable engine::Transform* _transform { nullptr };
    std::array<engine::Tween, TweenIDScaleShine - TweenIDGrow + 1> _tagged;
    engine::BoxCollider2D* _boxCollider2D { nullptr };
    engine::Vector2 _boxColliderOffset;
    engine::Vector2 _boxColliderSize { BoxColliderSizeLast };
    std::optional<CardData> _data;
    bool _draggableInvalidated { false };
    bool _orderInvalidated { false };
    bool _scaleInvalidated { false };
    engine::Vector3 _dragOffset;
    // A steady clock (the frame loop's real time), so the hand's 200 ms rule cannot be
    // fooled by a change of the device's calendar clock.
    double _dragStartedAt { 0 };
    int _dragStartSortingOrderId { 0 };
    int _groupId { -1 };
    bool _inDeck { false };
    bool _isDragging { false };
    bool _isEndingCard { false };
    bool _isFlipped { false };
    bool _isFullCollider { false };
    bool _isGlowing { false };
    bool _isGrownUp { false };
    bool _isDraggable { true };
    ShiningCard* _shiningCard { nullptr };
    engine::SortingGroup* _sortingGroup { nullptr };
    int _sortingOrderId { 0 };
    engine::Vector3 _targetScale { ShrunkScale };
    engine::Vector2 _pointerScreen;
    bool _pressHeld { false };
};

}

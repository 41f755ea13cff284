#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "table/cards/Card.h"
#include "table/cards/HandFan.h"
#include "table/model/CardData.h"
#include "table/model/EndingResponse.h"
#include "table/model/GameAction.h"
#include "table/model/GameState.h"
#include "table/model/SortedGroup.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace qb {

// The signed-in player's hand on the table: the card objects the player holds, left to
// right, laid out on a fan of precomputed slots. It deals itself from the stock, rebuilds
// itself from a table sync, turns the player's drags into rearrangements, takes and
// throws, and marks the melds that neighbouring cards form. It mirrors the table model's
// hand but never reads the model's list to lay itself out.
class Hand final : public engine::Component, public CardDragReceiver {
public:
    using EndingRef = std::shared_ptr<EndingResponse>;

    static inline engine::Event<> OnDealingStarted;
    static inline engine::Event<> OnDealingCompleted;
    // Every animated layout, in tutorial mode only.
    static inline engine::Event<const std::vector<Card*>&> OnRepositionComplete;

    static constexpr engine::Vector3 BottomDealOffset { 0, -4, 0 };
    static constexpr double DelayBetweenCardDeal = 0.15;
    static constexpr float RepositionSeconds = 0.2f;
    // A card taken from a pile counts as thrown only after a drag this long.
    static constexpr double MinDragDropThreshold = 200.0;

    // The scene's values; the defaults are the code's.
    struct Settings {
        int maxCards { 12 };
        float maxRotation { 15 };
        engine::Vector3 origin;
        engine::Vector3 offset;
        float throwingY { 2.0f };
        engine::Transform* throwArea { nullptr };
        engine::Transform* dealStartArea { nullptr };
        engine::Transform* opponentAvatarWorldPosition { nullptr };
    };
    // Before the first deal; rebuilds the slot tables.
    void Configure(const Settings& settings);
    const HandFan& Fan() const { return _fan; }
    float ThrowingY() const { return _settings.throwingY; }

    // ---- Properties and lookups
    bool IsDealing() const override { return _isDealing; }
    bool IsRemovingAll() const { return _isRemovingAll; }
    // The leftmost card with the id; none when the hand holds no such card.
    Card* FindCard(int cardId) const;
    Card* FindCard(const CardData* data) const;
    // Index of the leftmost card with the data's id; -1 ("not found") when none has it.
    int FindCardsIndex(const CardData& data) const;
    // A card object of that id at a world position, unturned, under the hand; not put in the list.
    Card* CreateCard(int cardId, engine::Vector3 worldPosition);
    // The list, left to right (the placeholder included while a drag holds a gap).
    std::vector<Card*> Cards() const;
    int CardCount() const { return static_cast<int>(_cards.size()); }
    Card* CardBeingDragged() const { return _cardBeingDragged.Get(); }

    // ---- Layout
    void RepositionCards(bool findGroups, bool updateDeadwood);
    void RepositionCard(int slot, int count, std::string_view source);
    void PlaceCards(bool findGroups, bool updateDeadwood);
    void PlaceCard(int slot, int count);
    void ShrinkAllExcept(const Card* card);

    // ---- Removal
    void ResetCards();
    void RemoveAll();
    bool RemoveCardWithId(int cardId);

    // ---- Drag and drop (the card's calls)
    void CardMoved(Card* card, engine::Vector3 pointer) override;
    void CardDragEnded(Card* card, engine::Vector3 point, DragTime dragged) override;
    int FindNearestSnapSlot(float x, float y) const;
    void SwapCards(int index, int otherIndex, bool repositionNow);

    // ---- Sorting
    // Asks the table model for a free search; the hand reorders itself when it ends.
    void Sort();
    // The order-keeping search over the hand as it lies.
    void FindGroups(bool updateDeadwood);
    static bool SortDeadwood(const CardData& a, const CardData& b);
    static void OptimizeDeadwood(std::vector<CardData>& deadwood);

    // ---- Debugging texts
    std::string GetCardIdString() const;
    std::string GetCardsReadableString() const;
    void LogCards() const;
    void LogHand() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Layout and list (Hand.cpp)
    Card* At(size_t index) const { return _cards[index].Get(); }
    int IndexOf(const Card* card) const;
    bool HoldsShadow() const { return IndexOf(_shadowCard.Get()) >= 0; }
    void RemoveShadow();
    Card* MakeCard(int cardId, engine::Vector3 worldPosition);
    void AdoptKeepingWorldPosition(Card* card);
    std::vector<Card*> ActiveCardsUnderHand() const;
    engine::Task<> RemoveOneAFrame(engine::CancellationToken token);

    // Dealing, sync and the end of a hand (HandDeal.cpp)
    void DealCards();
    engine::Task<> DealRoutine(engine::CancellationToken token);
    engine::Task<> DealNewCard(CardData data, int total);
    void OnTableSynced(const std::vector<int32_t>& hand);
    void Sync(const std::vector<int32_t>& hand);
    bool IsInvalid(const std::vector<int>& ids) const;
    void AddNewCard(engine::Vector3 startPosition, const CardData& data, bool faceDown);
    engine::Task<> OnGameFinished(EndingRef response);
    void MoveCardsBottom(const Card* except);
    void ThrowFinishingCard(const EndingResponse& response, const EndingRef& shared);
    Card* CreateFinishingCardAtOpponentAvatar(int cardId);

    // Gestures (HandDrag.cpp)
    void OnDragStarted(Card* card);
    void TakeFromStock(Card* card);
    void CheckCardMove();
    void ShiftCards(int shadowIndex, int slot);
    void ThrowDragged(Card* card);
    void DropIntoHand(Card* card);
    engine::Vector3 GetCardsRotationInHand(const Card* card) const;
    void OnCardTakeCompleted(const CardData& data);
    void TakeForIdlePlayer(const CardData& data);
    void OnThrownForIdlePlayer(int cardId);
    void OnStateChanged(GameState from, GameState to);

    // Sorting (HandSorting.cpp)
    void OnSortFinished(const std::vector<SortedGroup>& groups, const std::vector<CardData>& deadwood);
    void PlaceAt(const CardData& data, int& next);
    void OnFindGroupsFinished(const std::vector<SortedGroup>& groups, const std::vector<CardData>& deadwood);

    Settings _settings;
    HandFan _fan { 12, 15, {}, {} };
    std::vector<engine::Handle<Card>> _cards;
    engine::Handle<Card> _cardBeingDragged;
    int _cardCount { 0 };
    std::vector<CardData> _cardsToDeal;
    std::vector<CardData> _deadwoodCards;
    std::vector<SortedGroup> _groups;
    std::vector<CardData> _groupSearchCards;
    engine::Vector3 _dealStartPosition;
    int _dealtCardIndex { 0 };
    EndingRef _endingResponse;
    bool _isDealing { false };
    bool _isRemovingAll { false };
    bool _isWaitingTakeSound { false };
    int _nearestSnapSlot { 0 };
    int _prevNearestSlot { -1 };
    engine::Handle<Card> _shadowCard;
    engine::Handle<Card> _takingCard;
    bool _findGroupsInNextThrowState { false };
    engine::RoutineHandle _dealRoutine;
    engine::RoutineHandle _removeRoutine;
    engine::RoutineHandle _endingRoutine;
    engine::SubscriptionSet _subscriptions;
};

}

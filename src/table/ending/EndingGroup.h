#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"

#include <vector>

namespace qb {

class Card;

// One row of the end-of-hand reveal: a meld the server reported, or one side's deadwood,
// as overlapping scaled-down cards left to right. A meld takes lay-off copies at either
// end while the rows to its right make room.
class EndingGroup final : public engine::Component {
public:
    static constexpr float SmallScale = 0.45f;
    static constexpr float FullCardWidth = 3.66f * SmallScale;
    static constexpr float HalfCardWidth = FullCardWidth * 0.5f;
    static constexpr float MinHorizontalGap = SmallScale * 1.6f;
    static constexpr float DurationAdd = 0.5f;
    static constexpr const char* ContainerTag = "CardContainer";

    engine::Event<EndingGroup*> OnBeforeCardAdded;
    engine::Event<EndingGroup*> OnAfterCardAdded;

    int Id { 0 };
    int Index { 0 };
    bool IsPlayer { false };
    bool IsDeadwood { false };
    bool IsAddingCard() const { return _isAddingCard; }

    void AddFromHand(Card* card, int index, bool isDeadwood);
    void AddFromOpponent(Card* card, int index, bool isDeadwood);
    engine::Task<Card*> AddLeft(Card* deadwoodCard, engine::CancellationToken token);
    engine::Task<Card*> AddRight(Card* deadwoodCard, engine::CancellationToken token);
    void ShiftRight();
    Card* FindCard(int id) const;
    Card* GetLeftCard() const { return _cards.empty() ? nullptr : _cards.front(); }
    Card* GetRightCard() const { return _cards.empty() ? nullptr : _cards.back(); }
    const std::vector<Card*>& Cards() const { return _cards; }
    // The box (centre, half sizes) that that many cards of this row cover, in world units.
    struct Box {
        engine::Vector3 centre;
        engine::Vector3 extents;
    };
    Box ComputeBounds(int cardCount) const;

protected:
    void Start() override;

private:
    void Place(Card* card, int index, bool isDeadwood, bool fromHand);
    engine::Task<Card*> AddAtEnd(Card* deadwoodCard, bool left, engine::CancellationToken token);
    Card* CreateCopyOfDeadwood(Card* deadwoodCard);
    void RefreshSortingOrders();

    std::vector<Card*> _cards;
    bool _isAddingCard { false };
};

}

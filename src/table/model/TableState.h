#pragma once

#include "table/model/CardData.h"
#include "table/model/GameAction.h"
#include "table/model/TableMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// The cards and the turn at the player's table, as the server's last message left them.
// The table model applies each record to it and then checks that it still holds together.
struct TableState {
    // The hand as the player sees it, in the player's order.
    std::vector<CardData> Cards;
    // The hand as the server last sent it.
    CardIdList ServerHand;
    // Card ids, bottom card first.
    std::vector<int32_t> Discard;
    int32_t CardsInDeck { 0 };
    // The card face up before the first take, while the seats may still pass on it.
    std::optional<CardData> OpenCard;
    int32_t CurrentPos { 0 };
    // The seat to move has taken its card and must discard.
    bool TurnTaken { false };
    SeatList PassablePositions;
    bool IsDiscardEnabled { false };
    // The next stock card's id, unscrambled; UnknownCard when the server has not said.
    int32_t NextInStack { 0 };

    static constexpr int32_t UnknownCard = -1;

    bool IsPassable(int32_t pos) const;
    // Whether a seat's move fits the turn: a pass or a take opens the turn of the seat to
    // move, a discard closes it.
    bool FitsTheTurn(GameAction action, int32_t pos) const;
    // The hand model holds the cards of the server's hand, in any order.
    bool HandMatchesTheServer() const;
    void SetHand(const CardIdList& hand);

    // The first rule the table breaks, none when it holds together: no card twice in the
    // hand or the pile, no card in both, and while a hand is played the player holds 10 or
    // 11 cards and the opponent the rest of a deck of the given size.
    std::optional<std::string> Breach(bool inPlay, int32_t deckSize) const;

    bool operator==(const TableState&) const = default;
};

}

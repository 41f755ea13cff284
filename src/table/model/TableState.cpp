/*
 * Answers whether a move fits the turn and whether the cards at the table add up. The hand is kept
 * twice, as the player arranges it and as the server sent it; SetHand fills both, and later
 * reordering touches only the first. Breach counts from the server's copy, so the player's sorting
 * cannot affect it.
 */
#include "table/model/TableState.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace qb {

namespace {

constexpr size_t HandBeforeTaking = 10;
constexpr size_t HandAfterTaking = 11;

bool HoldsAHandOfPlay(size_t cards)
{
    return cards == HandBeforeTaking || cards == HandAfterTaking;
}

// Returns the first id met a second time: [3, 7, 7, 3] gives 7.
std::optional<int32_t> FirstRepeated(const std::vector<int32_t>& ids)
{
    std::set<int32_t> seen;
    for (int32_t id : ids)
        if (!seen.insert(id).second)
            return id;
    return std::nullopt;
}

}

bool TableState::IsPassable(int32_t pos) const
{
    return std::find(PassablePositions.begin(), PassablePositions.end(), pos) != PassablePositions.end();
}

bool TableState::FitsTheTurn(GameAction action, int32_t pos) const
{
    if (pos != CurrentPos)
        return false;
    switch (action) {
    case GameAction::Pass:
        // Passing needs the server's permission as well as an unopened turn.
        return !TurnTaken && IsPassable(pos);
    case GameAction::TakeDeck:
    case GameAction::TakeDiscard:
        return !TurnTaken;
    case GameAction::Throw:
    case GameAction::ThrowIdle:
        return TurnTaken;
    // Other actions depend only on the seat, which was checked above.
    default:
        return true;
    }
}

bool TableState::HandMatchesTheServer() const
{
    std::vector<int32_t> model;
    for (const auto& card : Cards)
        model.push_back(card.Id());
    // Sorts copies, so neither hand loses its own order.
    auto server = ServerHand;
    std::sort(model.begin(), model.end());
    std::sort(server.begin(), server.end());
    return model == server;
}

void TableState::SetHand(const CardIdList& hand)
{
    // Any order the player gave the hand is replaced by the server's.
    Cards.clear();
    for (int32_t id : hand)
        Cards.emplace_back(id);
    ServerHand = hand;
}

std::optional<std::string> TableState::Breach(bool inPlay, int32_t deckSize) const
{
    if (auto repeated = FirstRepeated(ServerHand))
        return fmt::format("card {} is twice in the hand", *repeated);
    if (auto repeated = FirstRepeated(Discard))
        return fmt::format("card {} is twice on the discard pile", *repeated);
    for (int32_t id : ServerHand)
        if (std::find(Discard.begin(), Discard.end(), id) != Discard.end())
            return fmt::format("card {} is both in the hand and on the discard pile", id);
    if (CardsInDeck < 0)
        return fmt::format("the stock holds {} cards", CardsInDeck);
    // The checks above hold at all times; the counts below make sense only while a hand is played.
    if (!inPlay)
        return std::nullopt;
    if (!HoldsAHandOfPlay(ServerHand.size()))
        return fmt::format("the hand holds {} cards, not 10 or 11", ServerHand.size());
    // The opponent holds whatever is left: a deck of 54, a stock of 33, a pile of 1 and a hand of
    // 10 leave 10. The 64-bit arithmetic lets an impossible count show as negative instead of
    // wrapping round.
    const auto opponent = static_cast<int64_t>(deckSize) - CardsInDeck - static_cast<int64_t>(Discard.size() + ServerHand.size());
    if (opponent < 0 || !HoldsAHandOfPlay(static_cast<size_t>(opponent)))
        return fmt::format("a stock of {} and a pile of {} leave the opponent {} of {} cards", CardsInDeck, Discard.size(), opponent, deckSize);
    return std::nullopt;
}

}

// How the hand applies the meld finder's results to its card objects.
#include "table/cards/Hand.h"

#include "engine/Debug.h"
#include "table/model/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace qb {

bool Hand::SortDeadwood(const CardData& a, const CardData& b)
{
    if (a.Number() != b.Number())
        return a.Number() < b.Number();
    return static_cast<int>(a.Suit()) < static_cast<int>(b.Suit());
}

// By rank, then two cards of one suit with consecutive ranks are put side by side when a
// card of the same rank as one of them fell between them.
void Hand::OptimizeDeadwood(std::vector<CardData>& deadwood)
{
    std::sort(deadwood.begin(), deadwood.end(), SortDeadwood);
    if (deadwood.size() < 3)
        return;
    const size_t length = deadwood.size();
    size_t i = 0;
    while (i < length - 2) {
        const CardData& a = deadwood[i];
        const CardData& b = deadwood[i + 1];
        const CardData& c = deadwood[i + 2];
        const bool neighbours = a.HasSameSuit(c) && c.Number() == a.Number() + 1;
        if (neighbours && b.Number() == a.Number()) {
            std::swap(deadwood[i], deadwood[i + 1]);
            i += 3;
        } else if (neighbours && b.Number() == c.Number()) {
            std::swap(deadwood[i + 1], deadwood[i + 2]);
            i += 3;
        } else {
            ++i;
        }
    }
}

}

namespace qb {

void Hand::Sort()
{
    if (auto* game = GameManager::Instance())
        game->SortHand();
}

// Melds first in the solver's order, then the deadwood in deadwood order: each wanted
// card is exchanged into the next slot, and the fan is laid out once at the end.
void Hand::OnSortFinished(const std::vector<SortedGroup>& groups, const std::vector<CardData>& deadwood)
{
    _groups = groups;
    _deadwoodCards = deadwood;
    int next = 0;
    for (const auto& group : _groups)
        for (const auto& data : group.Cards)
            PlaceAt(data, next);
    OptimizeDeadwood(_deadwoodCards);
    for (const auto& data : _deadwoodCards)
        PlaceAt(data, next);
    RepositionCards(true, true);
}

// A card the solver names but the hand does not hold is skipped, never taken for slot 0.
void Hand::PlaceAt(const CardData& data, int& next)
{
    const int index = FindCardsIndex(data);
    if (index < 0) {
        engine::Debug::LogWarning(fmt::format("Sorted card {} is not in the hand", data.ToString()));
        return;
    }
    if (index != next)
        SwapCards(index, next, false);
    ++next;
}

void Hand::FindGroups(bool updateDeadwood)
{
    if (CardCount() < 3)
        return;
    _groupSearchCards.clear();
    for (const auto& entry : _cards) {
        const Card* card = entry.Get();
        if (!card || card->IsShadow || card->InDeck() || card->InDiscard)
            continue;
        if (!card->Data()) {
            engine::Debug::Log("Why is this null!");
            continue;
        }
        _groupSearchCards.push_back(*card->Data());
    }
    if (auto* game = GameManager::Instance())
        game->FindGroups(_groupSearchCards, updateDeadwood);
}

void Hand::OnFindGroupsFinished(const std::vector<SortedGroup>& groups, const std::vector<CardData>& deadwood)
{
    _groups = groups;
    _deadwoodCards = deadwood;
    for (const auto& entry : _cards)
        if (auto* card = entry.Get())
            card->Ungroup();
    for (size_t group = 0; group < _groups.size(); ++group)
        for (const auto& data : _groups[group].Cards)
            if (Card* card = FindCard(&data))
                card->SetGroupId(int(group));
}

}

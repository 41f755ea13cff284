/*
 * Passes card and deck events on to the GameManager that exists when they fire; with none, the
 * event is dropped.
 */
#include "table/cards/TableModelLink.h"

#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/model/GameManager.h"

namespace qb {

void TableModelLink::OnEnable()
{
    // OnDisable resets this set, so enabling again does not double the calls.
    _subscriptions += Card::OnTakenFromDeck.Subscribe([](Card*) {
        if (auto* game = GameManager::Instance())
            game->OnTakenFromDeck();
    });
    _subscriptions += Card::OnTakenFromDiscard.Subscribe([](Card* card) {
        if (auto* game = GameManager::Instance())
            game->OnTakenFromDiscard(card, card->Id());
    });
    _subscriptions += Deck::OnDeckReady.Subscribe([] {
        if (auto* game = GameManager::Instance())
            game->OnDeckReady();
    });
}

}

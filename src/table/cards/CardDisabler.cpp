/*
 * Turns a tap on a card's overlay into a toast saying why the card cannot be used now. Awake finds
 * the card, a press arms the component, and the click that follows must get past the canvas and
 * chat checks before the pile the card lies on picks the explanation. Turn, state and permissions
 * are read from GameManager at that moment, and the discard path may also end in a table sync.
 */
#include "table/cards/CardDisabler.h"

#include "engine/BoxCollider2D.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "net/TableServices.h"
#include "table/cards/Card.h"
#include "table/cards/TableChatState.h"
#include "table/model/GameManager.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

void ToastError(const char* message)
{
    if (auto* views = ViewManager::Instance())
        views->ToastError(message);
}

}

void CardDisabler::Awake()
{
    // Climbs from the overlay's own object towards the root and stops at the nearest Card.
    for (auto* node = Owner(); node && !_card; node = node->Parent())
        _card = engine::Handle<Card>(node->GetComponent<Card>());
}

// The engine hides the world from a touch over the canvas unless the collider asks for it.
void CardDisabler::SetCountsOverCanvas(bool value)
{
    _countsOverCanvas = value;
    if (auto* collider = GetComponent<engine::BoxCollider2D>())
        collider->SetReceivesOverCanvas(value);
}

void CardDisabler::OnPointerDown(engine::PointerEventData&) { _isMouseDown = true; }

void CardDisabler::OnPointerClick(engine::PointerEventData& data)
{
    if (!_isMouseDown)
        return;
    if (!_countsOverCanvas && !engine::EventSystem::RaycastAll(data.position).empty())
        return;
    if (TableChatState::IsChatVisible())
        return;
    _isMouseDown = false;
    if (!_card)
        return;
    if (_card->InDiscard)
        ExplainDiscard();
    else if (_card->InDeck())
        ExplainStock();
}

void CardDisabler::ExplainDiscard() const
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    if (!game->MyTurn()) {
        ToastError("It's not your turn!");
        return;
    }
    // The throw state is tested first, so a player who owes a discard is told that even when the
    // discard pile is disabled too.
    if (game->State() == GameState::MyThrow)
        ToastError("You need to discard a card from your deck.");
    else if (!game->IsDiscardEnabled())
        ToastError("You can only pick from stack at this stage.");
    // Reached on the player's own turn with or without a toast; CheckPass does its own filtering
    // through CanPass.
    CheckPass();
}

void CardDisabler::ExplainStock() const
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    // At most one toast: on the player's turn, with no throw due and no pass allowed, the tap
    // stays silent.
    if (!game->MyTurn())
        ToastError("It's not your turn!");
    else if (game->State() == GameState::MyThrow)
        ToastError("You need to discard a card from your deck.");
    else if (game->CanPass())
        ToastError("You can only pick discard at this stage.");
}

// The open card may be taken whenever the player may pass: a refusal then means the
// table here is behind the server's.
void CardDisabler::CheckPass()
{
    auto* game = GameManager::Instance();
    if (!game || !game->CanPass())
        return;
    engine::Debug::LogWarning("I can pass but I can't take!");
    TableServices::SyncTable();
}

}

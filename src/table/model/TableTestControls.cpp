/*
 * Shows the previous and current game state on test labels and enables the test buttons that suit
 * the current one. It listens for state changes only while enabled, and updates the widgets on
 * each change.
 */
#include "table/model/TableTestControls.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/TableServices.h"
#include "table/model/GameManager.h"

namespace qb {

namespace {

void SetInteractable(const engine::Handle<engine::Button>& button, bool interactable)
{
    if (auto* target = button.Get())
        target->SetInteractable(interactable);
}

void SetLabel(const engine::Handle<engine::Text>& label, GameState state)
{
    if (auto* target = label.Get())
        target->SetText(std::string(ToString(state)));
}

}

void TableTestControls::OnEnable()
{
    // The handler captures this, so the subscription must not outlive the object; OnDisable drops
    // it.
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnGameStateChanged(state); });
}

void TableTestControls::OnDisable()
{
    _subscriptions.Reset();
}

void TableTestControls::OnGameStateChanged(GameState state)
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    SetLabel(_widgets.labelPrevState, game->PrevState());
    SetLabel(_widgets.labelCurrentState, state);
    // A reset is blocked while a game is starting or cards are being dealt.
    SetInteractable(_widgets.buttonTestServerReset, state != GameState::Starting && state != GameState::DealingCards);
    // Passing also needs an open card, while both takes need only the enemy's turn.
    SetInteractable(_widgets.buttonTestEnemyPass, state == GameState::EnemyTurn && game->HasOpenCard());
    SetInteractable(_widgets.buttonTestEnemyThrow, state == GameState::EnemyThrow);
    SetInteractable(_widgets.buttonTestEnemyTakeOpen, state == GameState::EnemyTurn);
    SetInteractable(_widgets.buttonTestEnemyTakeDeck, state == GameState::EnemyTurn);
}

void TableTestControls::SyncTable()
{
    TableServices::SyncTable();
}

}

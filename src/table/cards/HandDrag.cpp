// How the hand turns the player's drags into rearrangements, takes and throws.
#include "table/cards/Hand.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/SoundManager.h"
#include "net/TableServices.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

namespace {

TutorialManager* Tutorial()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode() ? tutorial : nullptr;
}

}

// ---------------------------------------------------------------- drag start

void Hand::OnDragStarted(Card* card)
{
    _cardBeingDragged = card;
    _prevNearestSlot = -1;
    try {
        card->Grow(false);
        const engine::Vector3 position = engine::Transform::Of(card->Owner())->Position();
        card->DroppingIndex = FindNearestSnapSlot(position.x, position.y);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(fmt::format("OnDragStart Part first, card = {} {}", card->ToString(), error.what()));
    }
    if (card->InDeck()) {
        TakeFromStock(card);
    } else if (card->InDiscard) {
        // The card stays on the pile's stack until the table model reports the take; the
        // model sent the request when the press began.
        _isWaitingTakeSound = true;
        AdoptKeepingWorldPosition(card);
        card->InDiscard = false;
    } else if (int index = IndexOf(card); index >= 0) {
        _cards[size_t(index)] = _shadowCard;
        RepositionCards(false, false);
    }
}

// The stock card shows the next card the server announced; the server's confirmation of
// the take corrects it (OnCardTakeCompleted).
void Hand::TakeFromStock(Card* card)
{
    try {
        auto* game = GameManager::Instance();
        _isWaitingTakeSound = true;
        _takingCard = card;
        AdoptKeepingWorldPosition(card);
        card->SetInDeck(false);
        card->SetData(CardData(game->NextInStack()));
        engine::Debug::Log(fmt::format("Flip from OnCardTakeCompleted. {}", game->NextInStack()));
        card->RotationAfterUnflip = GetCardsRotationInHand(card);
        card->UnFlip(false, false);
        game->ChangeState(GameState::Taking);
        if (auto* tutorial = Tutorial())
            tutorial->ActTakeFromStack();
        else
            TableServices::TakeStack();
    } catch (const std::exception& error) {
        engine::Debug::LogError(fmt::format("OnDragStart Part inDeck, card = {} {}", card->ToString(), error.what()));
    }
}

// ---------------------------------------------------------------- drag moves

int Hand::FindNearestSnapSlot(float x, float) const
{
    return _fan.DropSlot(CardCount(), x);
}

void Hand::CardMoved(Card* card, engine::Vector3 pointer)
{
    if (!_cardBeingDragged)
        return;
    auto* game = GameManager::Instance();
    const int slot = FindNearestSnapSlot(pointer.x, pointer.y);
    _nearestSnapSlot = slot;
    card->DroppingIndex = slot;
    const bool inZone = pointer.y > _settings.throwingY;
    card->InThrowingZone = inZone;
    const bool throwable = game && game->CanThrow() && inZone;
    card->IsThrowable = throwable;
    card->Glow(throwable);
    const bool holdsShadow = HoldsShadow();
    if (inZone && holdsShadow) {
        RemoveShadow();
        RepositionCards(true, false);
    } else if (!inZone && CardCount() >= 2 && !holdsShadow) {
        _cards.insert(_cards.begin() + std::clamp(_nearestSnapSlot, 0, CardCount()), _shadowCard);
        RepositionCards(true, false);
    }
    CheckCardMove();
}

// Walks the gap to the slot under the pointer, once the card standing there has settled.
void Hand::CheckCardMove()
{
    Card* dragged = _cardBeingDragged.Get();
    const int shadowIndex = IndexOf(_shadowCard.Get());
    if (!dragged || _nearestSnapSlot < 0 || _nearestSnapSlot >= _cardCount || _nearestSnapSlot >= CardCount() || shadowIndex < 0
        || _nearestSnapSlot == _prevNearestSlot)
        return;
    if (Card* standing = At(size_t(_nearestSnapSlot)); standing && standing->IsMoving)
        return;
    dragged->DroppingIndex = _prevNearestSlot = _nearestSnapSlot;
    ShiftCards(shadowIndex, _nearestSnapSlot);
    ShrinkAllExcept(dragged);
    dragged->SetSortingOrderId(_nearestSnapSlot);
    dragged->Owner()->SetSiblingIndex(size_t(_nearestSnapSlot));
    if (_prevNearestSlot >= 0 && _prevNearestSlot < _cardCount && _fan.HasLayout(_cardCount))
        dragged->Rotate(_fan.Rotation(_cardCount, _prevNearestSlot));
}

void Hand::ShiftCards(int shadowIndex, int slot)
{
    if (shadowIndex < slot)
        for (int k = shadowIndex + 1; k <= slot; ++k)
            SwapCards(k, k - 1, true);
    else
        for (int k = shadowIndex - 1; k >= slot; --k)
            SwapCards(k, k + 1, true);
}

void Hand::SwapCards(int index, int otherIndex, bool repositionNow)
{
    const int count = CardCount();
    if (index < 0 || index >= count || otherIndex < 0 || otherIndex >= count) {
        if (auto* game = GameManager::Instance())
            game->LogHand();
        LogHand();
        engine::Debug::LogError(
            fmt::format("Invalid index received at SwapCards: i = {}, n = {}, c = {}", index, otherIndex, count));
        return;
    }
    std::swap(_cards[size_t(index)], _cards[size_t(otherIndex)]);
    if (repositionNow) {
        RepositionCard(index, count, "swapCards");
        RepositionCard(otherIndex, count, "swapCards2");
    }
}

// The fan rotation of the slot the card would drop into, so a card taken from the stock
// turns face up already tilted like its future neighbours.
engine::Vector3 Hand::GetCardsRotationInHand(const Card* card) const
{
    int index = IndexOf(card);
    if (index >= 0 && card->DroppingIndex == index)
        engine::Debug::Log("Same index received!");
    if (index < 0) {
        index = card->DroppingIndex;
        if (index < 0 || index >= _cardCount)
            return {};
    }
    const int count = CardCount();
    if (!_fan.HasLayout(count) || index >= count) {
        engine::Debug::LogError(fmt::format("No slot rotation for slot {} of {}", index, count));
        return {};
    }
    return _fan.Rotation(count, index);
}

// ---------------------------------------------------------------- release

void Hand::CardDragEnded(Card* card, engine::Vector3, DragTime dragged)
{
    if (!_cardBeingDragged)
        return;
    try {
        RemoveShadow();
        auto* game = GameManager::Instance();
        const double milliseconds = std::chrono::duration<double, std::milli>(dragged).count();
        const bool considered = card->DraggedFrom == DragSource::Hand || milliseconds >= MinDragDropThreshold;
        if (considered && card->InThrowingZone) {
            if (game->CanThrow() && _cardCount == 10) {
                ThrowDragged(card);
                return;
            }
            if (game->CanThrow()) {
                engine::Debug::LogWarning(fmt::format("Cannot throw this card, _cardCount = {}", _cardCount));
            } else if (game->AwaitsSync()) {
                engine::Debug::LogWarning("Cannot throw this card: the table waits for the server's sync");
            } else {
                engine::Debug::LogWarning(fmt::format("Cannot throw this card, state = {}", ToString(game->State())));
                if (game->MyTurn())
                    if (auto* views = ViewManager::Instance())
                        views->Toast("You need to take a card first!");
            }
        }
        DropIntoHand(card);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

void Hand::ThrowDragged(Card* card)
{
    auto* game = GameManager::Instance();
    engine::Debug::Log(fmt::format("Throwing the card: {} count: {}", card->ToString(), _cardCount));
    auto* throwArea = _settings.throwArea;
    card->Throw(throwArea ? throwArea->Position() : engine::Vector3 {},
        throwArea ? throwArea->LocalScale() : engine::Vector3::One(), false, false)
        .Forget("Throw");
    game->ChangeState(GameState::Throwing);
    if (!game->RemoveCardFromHand(card->Id()))
        engine::Debug::LogError("Couldn't remove card from hand!");
    if (auto* tutorial = Tutorial())
        tutorial->ActThrowCard(card);
    else
        TableServices::Throw(card->Id());
    _cardBeingDragged.Reset();
    RepositionCards(true, true);
    ShrinkAllExcept(nullptr);
}

void Hand::DropIntoHand(Card* card)
{
    Card* dragged = _cardBeingDragged.Get();
    if (_isWaitingTakeSound && (card == _takingCard.Get() || card == dragged)) {
        if (auto* sound = SoundManager::Instance())
            sound->PlaySound(SoundKey::CardPlace, 1);
        _isWaitingTakeSound = false;
    }
    card->InThrowingZone = false;
    const int slot = card->DroppingIndex;
    int at = slot;
    if (slot < 0 || slot > CardCount()) {
        engine::Debug::Log(fmt::format("Inserting card to {} failed. Count = {}", slot, CardCount()));
        // A card is never left out of the hand: past the end it goes before the last card.
        at = slot > 0 && CardCount() > 0 ? CardCount() - 1 : 0;
    }
    if (dragged)
        _cards.insert(_cards.begin() + at, engine::Handle<Card>(dragged));
    if (CardCount() >= 12)
        TableServices::SyncTable();
    _cardBeingDragged.Reset();
    RepositionCards(true, true);
    ShrinkAllExcept(nullptr);
}

// ---------------------------------------------------------------- confirmations

// The server names the card a stock take gave: the card object takes that id, so a wrong
// guess of the next stock card never stays on screen.
void Hand::OnCardTakeCompleted(const CardData& data)
{
    if (auto* game = GameManager::Instance(); game && game->State() != GameState::Taking) {
        TakeForIdlePlayer(data);
        return;
    }
    Card* taking = _takingCard.Get();
    if (taking && data.Id() >= 0 && taking->Id() != data.Id()) {
        engine::Debug::LogWarning(fmt::format("The stock card was {}, not {}", data.ToString(), taking->ToString()));
        taking->SetData(data);
    }
    const bool dropped = taking ? taking != _cardBeingDragged.Get() : !_cardBeingDragged;
    if (dropped)
        _findGroupsInNextThrowState = true;
}

// The server took for the player without the player's gesture (the turn ran out): the
// pile's top card when it is the one taken, else the stock's top card, comes into the fan,
// so the fan holds what the table model holds.
void Hand::TakeForIdlePlayer(const CardData& data)
{
    auto* game = GameManager::Instance();
    auto* pile = game ? game->DiscardArea() : nullptr;
    if (pile)
        pile->LayPendingOpenCard();
    Card* card = pile ? pile->RemoveCardFromStack(data.Id()) : nullptr;
    if (!card && game && game->Deck())
        card = game->Deck()->PopTopCard();
    if (!card)
        card = MakeCard(data.Id(), game && game->Deck() ? game->Deck()->GetTopCardPosition() : engine::Vector3 {});
    if (!card)
        return;
    AdoptKeepingWorldPosition(card);
    card->SetInDeck(false);
    card->InDiscard = false;
    card->SetData(data);
    card->SetIsDraggable(true);
    card->DroppingIndex = CardCount();
    _cards.emplace_back(card);
    card->RotationAfterUnflip = GetCardsRotationInHand(card);
    card->UnFlip(true, false);
    _findGroupsInNextThrowState = true;
    RepositionCards(false, false);
}

// The server threw for the player whose time ran out: the card leaves the fan (the
// discard pile shows it landing), also when the player is holding it.
void Hand::OnThrownForIdlePlayer(int cardId)
{
    if (Card* dragged = _cardBeingDragged.Get(); dragged && dragged->Id() == cardId) {
        _cardBeingDragged.Reset();
        RemoveShadow();
        dragged->Remove();
        RepositionCards(true, true);
        ShrinkAllExcept(nullptr);
        return;
    }
    if (!RemoveCardWithId(cardId))
        engine::Debug::LogWarning(fmt::format("The card {} thrown for the idle player is not in the hand", cardId));
}

void Hand::OnStateChanged(GameState from, GameState to)
{
    if (from == GameState::MyThrow)
        _takingCard.Reset();
    // The end-of-hand reveal has ended: the table moves on, the cards it showed go.
    if (from == GameState::WinnerScreen && (to == GameState::BetweenRounds || to == GameState::PostGame))
        ResetCards();
}

}

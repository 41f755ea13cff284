// The hand's deal at the start of a hand, its rebuild from a table sync, and its part in
// the end of a hand.
#include "table/cards/Hand.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "foundation/SoundManager.h"
#include "table/cards/Deck.h"
#include "table/model/GameManager.h"

#include <fmt/format.h>

#include <set>

namespace qb {

namespace {

constexpr float SinkDistance = 3;
constexpr float SinkSeconds = 0.25f;
// Time given to a dragged card to get back before the ending goes on.
constexpr double DraggedCardReturnSeconds = 0.5;

void PlaySound(SoundKey key)
{
    // Without a sound manager the deal simply stays silent.
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key, 1);
}

}

// ---------------------------------------------------------------- deal

void Hand::DealCards()
{
    auto* game = GameManager::Instance();
    if (!game) {
        engine::Debug::Log("Game manager instance is null.");
        return;
    }
    // A copy, so changes to the model's list during the deal do not disturb the loop that walks
    // it.
    _cardsToDeal = game->Cards();
    OnDealingStarted.Raise();
    _isDealing = true;
    _dealtCardIndex = 0;
    // An earlier deal must end first, or two loops would advance the same _dealtCardIndex. Cards
    // already in flight are separate tasks and are not stopped by this.
    engine::Routines::Stop(_dealRoutine);
    _dealRoutine = engine::Routines::Start([this](engine::CancellationToken token) { return DealRoutine(token); }, "Hand.Deal");
}

// Card k (from 0) leaves at 0.15 k seconds; the deal is complete 0.15 s after the last one
// left, while that card still flies.
engine::Task<> Hand::DealRoutine(engine::CancellationToken token)
{
    const int total = static_cast<int>(_cardsToDeal.size());
    while (_dealtCardIndex < total) {
        // Not awaited, so flights overlap. For 11 cards the last leaves at about 1.5 s and the
        // loop ends at about 1.65 s.
        DealNewCard(_cardsToDeal[size_t(_dealtCardIndex)], total).Forget("DealNewCard");
        ++_dealtCardIndex;
        co_await engine::Delay(DelayBetweenCardDeal, token);
    }
    OnDealingCompleted.Raise();
    _isDealing = false;
    if (auto* game = GameManager::Instance())
        game->OnDealingCompleted();
    // The cards are laid out one by one without a search, so the groups are looked for once here,
    // when the loop is done.
    FindGroups(true);
}

engine::Task<> Hand::DealNewCard(CardData data, int total)
{
    // The flight takes no cancellation token and can outlast the hand or the card; these handles
    // let the code after the await find out.
    engine::Handle<Hand> self(this);
    engine::Handle<Card> dealt;
    int slot = 0;
    try {
        // A full hand takes no further card, and none is popped from the deck.
        if (CardCount() >= _fan.MaxCards())
            co_return;
        auto* deck = GameManager::Instance() ? GameManager::Instance()->Deck() : nullptr;
        Card* card = deck ? deck->PopTopCard() : nullptr;
        // When the deck has no card to pop, it is asked to make one, so the deal does not stop
        // short.
        if (!card && deck)
            card = deck->CreateNewCard();
        if (!card) {
            engine::Debug::LogError("Card is null!");
            co_return;
        }
        card->RecycleFromDeck();
        AdoptKeepingWorldPosition(card);
        card->SetData(data);
        card->StartFlipped = true;
        // Read before the card is appended, so it is the index the card is about to get: with two
        // cards held, slot 2.
        slot = CardCount();
        card->SetSortingOrderId(slot);
        _cards.emplace_back(card);
        dealt = card;
        PlaySound(SoundKey::CardDraw);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Exception at DealNewCard, ") + error.what());
        co_return;
    }
    // Each card heads for its place in the complete fan, not in the fan of cards dealt so far, so
    // earlier cards need not shift. It stops 4 units below that place, and RepositionCard then
    // lifts it in.
    co_await dealt->MoveTowardsDealing(_fan.Position(total, slot) + BottomDealOffset, _fan.Rotation(total, slot));
    // A sync may have rebuilt the hand while the card flew.
    if (self && dealt && slot < CardCount() && At(size_t(slot)) == dealt.Get())
        RepositionCard(slot, total, "DealNewCard");
}

// ---------------------------------------------------------------- table sync

void Hand::OnTableSynced(const std::vector<int32_t>& hand)
{
    // The synced hand replaces whatever a pending take would have brought, so the take is
    // forgotten. Sort runs even when Sync finds nothing to rebuild.
    _takingCard.Reset();
    Sync(hand);
    Sort();
}

void Hand::Sync(const std::vector<int32_t>& ids)
{
    // A hand that already matches is left untouched, so a running deal is not cut off.
    if (!IsInvalid(ids)) {
        engine::Debug::Log("Hand is valid, please continue!");
        return;
    }
    // Stopped before the list is cleared, or the loop would go on adding cards to the rebuilt
    // hand.
    engine::Routines::Stop(_dealRoutine);
    for (auto* card : ActiveCardsUnderHand())
        card->Remove();
    _cards.clear();
    _cardBeingDragged.Reset();
    for (int id : ids)
        AddNewCard(_dealStartPosition, CardData(id), false);
    PlaceCards(true, false);
    // The stopped routine never reaches its own reset of this flag, so it is cleared here.
    _isDealing = false;
}

// The hand matches when it holds exactly the distinct ids of the server's hand, in any
// order, both in its list and among the card objects under it.
bool Hand::IsInvalid(const std::vector<int>& ids) const
{
    // The set folds duplicates: ids 7, 7, 9 ask for two cards. Comparing sizes first catches a
    // missing or surplus card before any id is looked up.
    const std::set<int> wanted(ids.begin(), ids.end());
    const auto objects = ActiveCardsUnderHand();
    if (wanted.size() != _cards.size() || wanted.size() != objects.size())
        return true;
    // An entry whose card is gone also makes the hand invalid and forces a rebuild.
    for (const auto& entry : _cards)
        if (!entry || !wanted.contains(entry->Id()))
            return true;
    for (auto* card : objects)
        if (!wanted.contains(card->Id()))
            return true;
    return false;
}

// The sync places every card at once afterwards, so nothing is animated here.
void Hand::AddNewCard(engine::Vector3 startPosition, const CardData& data, bool faceDown)
{
    // Ids beyond the fan's maximum are dropped silently: with 12 slots, a thirteenth gets no card.
    if (CardCount() >= _fan.MaxCards())
        return;
    try {
        Card* card = MakeCard(data.Id(), startPosition);
        if (!card)
            return;
        card->StartFlipped = faceDown;
        _cards.emplace_back(card);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Exception at AddNewCard, ") + error.what());
        engine::Debug::LogException(error);
    }
}

// ---------------------------------------------------------------- end of a hand

engine::Task<> Hand::OnGameFinished(EndingRef response)
{
    try {
        // The dragged card goes back first, and the wait lets it settle before the hand is
        // searched and sunk below.
        if (auto* dragged = _cardBeingDragged.Get()) {
            dragged->ReturnDraggedCardBackToHand();
            co_await engine::Delay(DraggedCardReturnSeconds);
        }
    } catch (const engine::OperationCanceled&) {
        // Cancellation ends the whole routine, while another failure is only logged and the ending
        // goes on.
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
    _endingResponse = response;
    auto* game = GameManager::Instance();
    const bool claimed = response->EndType == GameEndType::Player;
    // Stays null when nobody claimed, when another seat did, or when the hand lacks the thrown
    // card; then no card is spared from sinking.
    Card* claimCard = claimed && game && response->Pos == game->Session().MyPosition ? FindCard(response->Thrown) : nullptr;
    MoveCardsBottom(claimCard);
    try {
        if (!claimed) {
            RemoveAll();
            co_return;
        }
        ThrowFinishingCard(*response, response);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Exception at OnGameFinished.");
        engine::Debug::LogException(error);
        // If the finishing throw cannot be made, the hand is emptied as in an ending without a
        // claim.
        RemoveAll();
    }
}

void Hand::MoveCardsBottom(const Card* except)
{
    for (const auto& entry : _cards) {
        auto* card = entry.Get();
        if (!card || card == except || card->IsShadow)
            continue;
        auto* transform = engine::Transform::Of(card->Owner());
        // Only the height changes: a card at local y 1 sinks to -2. The tween is linked to the
        // card's object because RemoveAll may remove cards while they still sink.
        const engine::Vector3 start = transform->LocalPosition();
        auto position = engine::TransformProperties::LocalPosition(transform);
        engine::Tweens::To(position.get, position.set, { start.x, start.y - SinkDistance, start.z }, SinkSeconds)
            .SetEase(engine::Ease::OutExpo)
            .SetLink(card->Owner());
    }
}

void Hand::ThrowFinishingCard(const EndingResponse& response, const EndingRef& shared)
{
    auto* game = GameManager::Instance();
    // Without a game manager the claim counts as the opponent's.
    const bool isEnemy = !(game && response.MyEnding(game->Session().MyPosition));
    auto* throwArea = _settings.throwArea;
    const engine::Vector3 target = throwArea ? throwArea->Position() : engine::Vector3 {};
    const engine::Vector3 scale = throwArea ? throwArea->LocalScale() : engine::Vector3::One();
    Card* card = nullptr;
    if (!isEnemy) {
        // The claimed card leaves the list without a new layout, so the other cards keep sinking
        // undisturbed. If the hand does not hold it, a new one is made.
        card = FindCard(response.Thrown);
        if (card)
            _cards.erase(_cards.begin() + IndexOf(card));
        else
            card = CreateCard(response.Thrown, {});
        // Caught in OnGameFinished, which then empties the hand.
        if (!card)
            throw std::runtime_error("no card to throw for the claim");
        card->PrepareForFinishingThrow();
    } else {
        card = CreateFinishingCardAtOpponentAvatar(response.Thrown);
    }
    card->FinishingThrow(target, scale, shared, isEnemy);
}

// Makes the opponent's card at their seat, or at the origin without one, and at zero scale; the
// size to end at goes to FinishingThrow. The card is not put in _cards, so RemoveAll does not
// reach it. It throws instead of returning null.
Card* Hand::CreateFinishingCardAtOpponentAvatar(int cardId)
{
    auto* seat = _settings.opponentAvatarWorldPosition;
    Card* card = MakeCard(cardId, seat ? seat->Position() : engine::Vector3 {});
    if (!card)
        throw std::runtime_error("no card for the opponent's claim");
    auto* transform = engine::Transform::Of(card->Owner());
    if (seat)
        transform->SetLocalEulerAngles(seat->LocalEulerAngles());
    card->SetIsDraggable(false);
    card->SetIsFullCollider(true);
    card->InDiscard = false;
    transform->SetLocalScale({ 0, 0, 0 });
    return card;
}

}

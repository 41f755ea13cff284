/*
 * Builds the visible stock of face-down cards and keeps it in step with the game. The start of a
 * game runs PrepareDeck, which ends by raising OnDeckReady, and OnDealReady starts the flights to
 * the opponent after a short timer. _cardStack holds handles to cards that live under the card
 * container, so a card can leave the stack and still be in the scene. Sync rebuilds or trims the
 * stack to a given size, and the _life token stops pending work when the component is destroyed.
 */
#include "table/cards/Deck.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "foundation/Constants.h"
#include "foundation/Helpers.h"
#include "table/cards/Card.h"
#include "table/cards/CardSounds.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/WorldTweens.h"
#include "table/model/GameManager.h"

#include <fmt/format.h>

namespace qb {

namespace {

using engine::Ease;
using engine::Transform;
using engine::Vector3;

engine::Tween ScaleTo(Transform* transform, float scale, float duration)
{
    return WorldTweens::Scale(transform, { scale, scale, scale }, duration);
}

// A flight to the opponent's seat that destroys what flew when it lands.
void FlyAway(engine::GameObject* object, engine::Tween flight)
{
    // The object may be destroyed before its flight ends, for one by a clear of the stock, so the
    // landing looks it up through a handle.
    engine::Handle<engine::GameObject> flying(object);
    flight.SetLink(object).OnComplete([flying] {
        if (auto* live = flying.Get())
            engine::Destroy(live);
    });
}

}

// ---------------------------------------------------------------- lifecycle

void Deck::Awake()
{
    DestroyContainerChildren();
    if (auto* game = GameManager::Instance())
        game->RegisterDeck(this);
}

void Deck::Start() { ShowBase(false); }

void Deck::OnEnable()
{
    _subscriptions += GameManager::OnGameStarted.Subscribe([this] { PrepareDeck().Forget("PrepareDeck"); });
    _subscriptions += GameManager::OnDealReady.Subscribe([this] {
        // A repeated OnDealReady restarts the wait, so two pending timers cannot each deal a set
        // of cards.
        _enemyDealTimer.Kill();
        _enemyDealTimer = engine::Tweens::DelayedCall(0.15f, [this] { DealCardsToEnemy().Forget("DealCardsToEnemy"); });
        _enemyDealTimer.SetLink(this);
    });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState) { UpdateTakeStatus(); });
    _subscriptions += GameManager::OnPlayerActed.Subscribe(
        [this](GameAction action, bool isEnemy, std::optional<int32_t>) { OnPlayerActed(action, isEnemy); });
    _subscriptions += GameManager::OnCardRemovedFromDeck.Subscribe([this] { RemoveFromTop(); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards& synced) { Sync(synced.StockCount); });
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const GameManager::EndingRef&) { Clear(); });
    _subscriptions += FinishingThrowAnimation::OnTextAnimationCompleted.Subscribe([this] { Clear(); });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { Clear(); });
    _subscriptions += Card::OnTakenFromDeck.Subscribe([this](Card* card) { OnTakenFromDeck(card); });
}

void Deck::OnDisable() { _subscriptions.Reset(); }

void Deck::OnDestroy()
{
    // Cancelling comes first, so that a build or deal in progress does not go on working with a
    // stock that is being emptied.
    _life.Cancel();
    _enemyDealTimer.Kill();
    RemoveAll();
    ShowBase(false);
}

void Deck::Clear()
{
    ShowBase(false);
    RemoveAll();
}

void Deck::ShowBase(bool shown)
{
    if (_scene.emptyBg)
        _scene.emptyBg->SetActive(shown);
}

void Deck::DestroyContainerChildren()
{
    if (_scene.cardContainer)
        Helpers::DestroyChildren(_scene.cardContainer->Owner());
}

// ---------------------------------------------------------------- building

engine::Task<> Deck::PrepareDeck()
{
    // A new hand's stock replaces one still being built.
    if (_building)
        _building->Cancel();
    // The linked source gives the build two ways to stop: a newer PrepareDeck cancels _building,
    // and OnDestroy cancels _life.
    _building.emplace(engine::CancellationTokenSource::CreateLinked({ LifeToken() }));
    engine::CancellationToken token = _building->Token();
    engine::Handle<Deck> self(this);

    ShowBase(true);
    auto* game = GameManager::Instance();
    // The cards dealt out are added to those left in the stock: 31 left plus 21 gives a stack of
    // 52.
    const int count = (game ? game->CardsInDeck() : 0) + CardsOutOfStockAtDeal;
    const double pause = double(int(_stackingDelay * 1000)) / 1000;
    _cardStack.clear();
    DestroyContainerChildren();
    CardSounds::Play(SoundKey::CardShuffle);
    try {
        // Each card has its own moment, so frame lengths never add up to a slower stack.
        const double start = engine::Time::GameTime();
        for (int i = 0; i < count; ++i) {
            AddCard(i);
            // With a pause of 0.05 s, the wait after card 0 ends 0.05 s from the start and the
            // wait after card 51 at 2.6 s. After a long frame several of these moments have passed
            // already, so the loop catches up without waiting.
            const double due = start + pause * (i + 1);
            // Named before the co_await: GCC 12 destroys the captures of a lambda written
            // inside a co_await expression twice.
            const auto cardIsDue = [due] { return engine::Time::GameTime() + 1e-9 >= due; };
            co_await engine::WaitUntil(cardIsDue, token);
        }
        co_await engine::Delay(ReadyPause, token);
    } catch (const engine::OperationCanceled&) {
        // self is tested before _life is read, since the stock may be gone by now. A build
        // replaced by a newer one ends silently, because the newer one raises the event itself;
        // when the stock is going away no other build would, so it is raised here.
        if (!self || self->_life.IsCancellationRequested()) {
            OnDeckReady.Raise();
        }
        co_return;
    }
    OnDeckReady.Raise();
}

Card* Deck::AddCard(int i, bool /*dealing*/)
{
    if (!_scene.cardContainer) {
        engine::Debug::LogError("The stock has no card container");
        return nullptr;
    }
    // Card 10 lies at (-0.01, 0.1, 0) from the container. The sorting order rises with i too, so
    // upper cards draw over lower ones.
    Vector3 position = _scene.cardContainer->Position() + CardGap * float(i);
    Card* card = CardTemplate::Instantiate(_scene.cardContainer->Owner(), position, _scene.cardContainer->EulerAngles());
    card->Owner()->SetName("DeckCard " + std::to_string(i));
    card->SetSortingOrderId(i);
    card->SetIsDraggable(false);
    card->StartFlipped = true;
    card->LastCardIndex = i + 1;
    card->SetIsFullCollider(true);
    card->SetInDeck(true);
    _cardStack.emplace_back(card);
    return card;
}

// Makes a face-down card that gets no entry in _cardStack, so the caller has to see to its end.
// DealCardToEnemy falls back on it when the stack has run out.
Card* Deck::CreateNewCard()
{
    if (!_scene.cardContainer)
        return nullptr;
    Card* card = CardTemplate::Instantiate(_scene.cardContainer->Owner(), _scene.cardContainer->Position(),
        _scene.cardContainer->EulerAngles());
    card->SetIsDraggable(false);
    card->StartFlipped = true;
    card->SetIsFullCollider(true);
    card->SetInDeck(true);
    return card;
}

// ---------------------------------------------------------------- the stack

Card* Deck::TopCard() const
{
    // A card destroyed elsewhere leaves an empty handle behind, so the search goes on below it.
    // Such handles stay in place here; PopTopCard drops them as it meets them.
    for (auto it = _cardStack.rbegin(); it != _cardStack.rend(); ++it)
        if (Card* card = it->Get())
            return card;
    return nullptr;
}

// Takes the top live card out of the stack but leaves its object in the scene under the same
// parent. The caller decides whether it is removed, flown away or moved to the discard pile.
Card* Deck::PopTopCard()
{
    while (!_cardStack.empty()) {
        Card* card = _cardStack.back().Get();
        _cardStack.pop_back();
        if (card)
            return card;
    }
    return nullptr;
}

void Deck::RemoveFromTop()
{
    Card* card = PopTopCard();
    if (!card) {
        engine::Debug::LogError("Exception at removing from top.");
        return;
    }
    card->Remove();
}

void Deck::RemoveAll()
{
    while (Card* card = PopTopCard())
        card->Remove();
    // Cards dealt to the opponent stay children of the container while they fly, so this also
    // takes what the stack no longer lists.
    DestroyContainerChildren();
}

void Deck::Sync(int32_t stackSize)
{
    if (!_scene.cardContainer)
        return;
    // Counts card objects in the scene, not entries of _cardStack. Too few means a rebuild of the
    // whole stack, without the pauses of PrepareDeck; too many means trimming from the top, so 30
    // present for a size of 28 removes two.
    int present = 0;
    engine::GameObject* container = _scene.cardContainer->Owner();
    for (size_t i = 0; i < container->ChildCount(); ++i)
        if (container->Child(i)->GetComponent<Card>())
            ++present;
    if (present == stackSize) {
        engine::Debug::Log("Stack is valid, continue!");
        return;
    }
    if (present < stackSize) {
        DestroyContainerChildren();
        _cardStack.clear();
        for (int i = 0; i < stackSize; ++i)
            AddCard(i);
    } else {
        for (int i = 0; i < present - stackSize; ++i)
            RemoveFromTop();
    }
    UpdateTakeStatus();
}

// ---------------------------------------------------------------- takes

void Deck::UpdateTakeStatus()
{
    auto* game = GameManager::Instance();
    // myTurn can be true only with a game present, which lets the call through game below go
    // unchecked.
    bool myTurn = game && game->State() == GameState::MyTurn;
    if (Card* top = TopCard())
        top->SetIsDraggable(myTurn && game->CanTakeFromDeck());
}

void Deck::ToggleTake(bool enabled)
{
    if (Card* top = TopCard())
        top->SetIsDraggable(enabled);
}

void Deck::OnTakenFromDeck(Card* card)
{
    try {
        CardSounds::Play(SoundKey::CardDraw);
        // The result of the pop is ignored because just the entry has to go; the card object lives
        // on. A card that is not on top leaves the stack unchanged, so no other card loses its
        // entry.
        if (card && card == TopCard())
            PopTopCard();
        else
            engine::Debug::LogError("There may be a problem here!");
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(fmt::format("Error at OnTakenFromDeck card = {}", card ? card->ToString() : "Undefined"));
        engine::Debug::LogException(error);
    }
}

void Deck::OnPlayerActed(GameAction action, bool isEnemy)
{
    if (action == GameAction::TakeDeck && isEnemy)
        EnemyTookFromDeck();
}

engine::Vector3 Deck::GetTopCardPosition() const
{
    return (_scene.cardContainer ? _scene.cardContainer->Position() : Vector3 {}) + _jumpOffset;
}

// ---------------------------------------------------------------- the opponent's cards

engine::Task<> Deck::DealCardsToEnemy()
{
    engine::CancellationToken token = LifeToken();
    _pendingEnemyCardCounter = 0;
    try {
        // The counter rises even when no card could be made, so the loop still ends after ten
        // rounds.
        while (_pendingEnemyCardCounter < EnemyDealCount) {
            DealCardToEnemy();
            ++_pendingEnemyCardCounter;
            co_await engine::Delay(GameConstants::DelayBetweenCardDeal, token);
        }
    } catch (const engine::OperationCanceled&) {
    }
}

void Deck::DealCardToEnemy()
{
    Card* card = PopTopCard();
    if (!card)
        card = CreateNewCard();
    if (!card)
        return;
    card->SetInDeck(false);
    Transform* transform = card->GetTransform();
    Vector3 seat = _scene.enemyAvatarPosition ? _scene.enemyAvatarPosition->Position() : Vector3 {};
    auto flight = engine::Sequence::Create();
    flight.Insert(0, WorldTweens::Move(transform, seat, GameConstants::DealDuration).SetEase(Ease::OutQuad));
    flight.Insert(0, engine::Tweens::Rotate(engine::TransformProperties::LocalEulerAngles(transform), _dealtRotation,
                         GameConstants::DealDuration)
                         .SetEase(Ease::OutQuad));
    flight.Insert(0, ScaleTo(transform, _dealtScale, GameConstants::DealDuration).SetEase(Ease::OutQuad));
    FlyAway(card->Owner(), flight);
}

// Shows the take with a separate card back and leaves _cardStack alone; RemoveFromTop answers an
// event of its own.
void Deck::EnemyTookFromDeck()
{
    CardSounds::Play(SoundKey::CardDraw);
    Transform* stock = engine::Transform::Of(Owner());
    engine::GameObject* taken = CardTemplate::InstantiateBack(Owner());
    Transform* transform = engine::Transform::Of(taken);
    transform->SetPosition(stock->LocalPosition());
    transform->SetEulerAngles(stock->LocalEulerAngles());
    Vector3 seat = _scene.enemyAvatarPosition ? _scene.enemyAvatarPosition->Position() : Vector3 {};
    auto flight = engine::Sequence::Create();
    flight.Insert(0, WorldTweens::Move(transform, seat, GameConstants::TakeDuration).SetEase(Ease::OutQuad));
    // The default curve is 1 - (1 - t)^3, so at half time the scale has covered 0.875 of its way.
    flight.Insert(0, ScaleTo(transform, _dealtScale, GameConstants::TakeDuration).SetEase(animationCurveTake));
    FlyAway(taken, flight);
}

}

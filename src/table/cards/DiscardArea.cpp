/*
 * Keeps the discard pile on the table in step with the game: it opens the first card after the
 * deal, lands thrown cards, gives up the top one when it is taken and scatters the pile at a knock
 * or gin. _cardStack is the pile from bottom to top, _inFlight holds cards on their way to it, and
 * _takenInFlight the ids the opponent took before they landed. Once cards have been added,
 * StackUpdated refreshes the drop helper and ToggleTake the top card. Sync replaces a pile that
 * disagrees with the table.
 */
#include "table/cards/DiscardArea.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/Transform.h"
#include "engine/TransformProperties.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "table/cards/Card.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/Deck.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <set>

namespace qb {

namespace {

void PlaySound(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key, 1);
}

GameManager* Game()
{
    return GameManager::Instance();
}

// The turn and the game's own rule must both allow a take; without a game nothing on the pile can
// be taken.
bool TakeAllowed()
{
    auto* game = Game();
    return game && game->State() == GameState::MyTurn && game->CanTakeFromDiscard();
}

float Uniform(float low, float high)
{
    static std::mt19937 random { std::random_device {}() };
    return std::uniform_real_distribution<float>(low, high)(random);
}

}

void DiscardArea::Configure(const Settings& settings)
{
    _settings = settings;
}

// ---------------------------------------------------------------- life

void DiscardArea::Awake()
{
    if (auto* game = Game())
        game->RegisterDiscardArea(this);
}

void DiscardArea::Start()
{
    if (_settings.dropHelper)
        _settings.dropHelper->SetActive(false);
}

void DiscardArea::OnEnable()
{
    SubscribeToTheTable();
    SubscribeToTheCards();
}

void DiscardArea::SubscribeToTheTable()
{
    _subscriptions += GameManager::OnDealReady.Subscribe([this] { Reset(); });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { Reset(); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnStateChanged(state); });
    _subscriptions += GameManager::OnPlayerActed.Subscribe(
        [this](GameAction action, bool isEnemy, std::optional<int32_t> cardId) { OnPlayerActed(action, isEnemy, cardId); });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards& synced) { Sync(synced.Discard); });
    _subscriptions += Hand::OnDealingCompleted.Subscribe([this] {
        // An opening still waiting from an earlier deal is stopped, so that two routines cannot
        // each take a card from the stock.
        engine::Routines::Stop(_openingRoutine);
        _openingRoutine = engine::Routines::Start(
            [this](engine::CancellationToken token) { return OpenFirstCard(token); }, "DiscardArea.Open");
    });
}

void DiscardArea::SubscribeToTheCards()
{
    _subscriptions += Card::OnThrowStarted.Subscribe([this](Card* card) { OnThrowStarted(card); });
    _subscriptions += Card::OnThrowCompleted.Subscribe([this](Card* card, bool) { OnThrowCompleted(card); });
    // Just the sound: the pile gives up its card in OnTakeDiscard, when the game reports the
    // action.
    _subscriptions += Card::OnTakenFromDiscard.Subscribe([](Card*) { PlaySound(SoundKey::CardDraw); });
    _subscriptions += Card::OnFinishingThrowCompleted.Subscribe(
        [this](Card* card, const EndingRef&) { OnFinishingThrowCompleted(card); });
    // The scattered pile leaves with the knock's or gin's caption, as the stock does: the
    // reveal, the next hand's wait and the rematch's wait show an empty table.
    _subscriptions += FinishingThrowAnimation::OnTextAnimationCompleted.Subscribe([this] {
        // RemoveAll switches the drop helper on through StackUpdated, because the pile is then
        // empty. Switching it off therefore has to come afterwards.
        RemoveAll();
        if (_settings.dropHelper)
            _settings.dropHelper->SetActive(false);
    });
}

void DiscardArea::OnDisable()
{
    _subscriptions.Reset();
    StopOpening();
}

void DiscardArea::OnStateChanged(GameState state)
{
    ToggleTake(TakeAllowed());
    if (state == GameState::PostGameOnLeave || state == GameState::PostGameAfterSync)
        Reset();
}

// ---------------------------------------------------------------- stack

std::vector<int> DiscardArea::StackIds() const
{
    // A destroyed card keeps its place as -1, so positions in the result match positions in the
    // pile.
    std::vector<int> ids;
    for (const auto& entry : _cardStack)
        ids.push_back(entry ? entry->Id() : -1);
    return ids;
}

// Unlike Deck::TopCard, this does not look below a destroyed card: null means an empty pile or a
// last entry whose card is gone.
Card* DiscardArea::TopCard() const
{
    return _cardStack.empty() ? nullptr : _cardStack.back().Get();
}

// Compares objects, not ids, so another card object with the same id does not count as held.
bool DiscardArea::Holds(const Card* card) const
{
    for (const auto& entry : _cardStack)
        if (entry.Get() == card)
            return true;
    return false;
}

void DiscardArea::Reset()
{
    RemoveAll();
    if (_settings.dropHelper)
        _settings.dropHelper->SetActive(true);
}

// The ids in _takenInFlight go with the pile, or a later landing with the same id would be sent to
// the opponent's seat instead of being placed.
void DiscardArea::RemoveAll()
{
    _cardStack.clear();
    _takenInFlight.clear();
    if (auto* container = _settings.container)
        Helpers::DestroyChildren(container->Owner());
    StackUpdated();
}

void DiscardArea::StackUpdated()
{
    if (_settings.dropHelper)
        _settings.dropHelper->SetActive(_cardStack.empty());
}

// All cards are locked first, because one that used to be on top may be covered now; then the top
// card alone is unlocked.
void DiscardArea::ToggleTake(bool isTakable)
{
    for (const auto& entry : _cardStack)
        if (auto* card = entry.Get())
            card->SetIsDraggable(false);
    if (isTakable)
        if (auto* top = TopCard())
            top->SetIsDraggable(true);
}

// Gives up the top card if its id matches. Otherwise it returns null and leaves the pile
// unchanged, which tells OnTakeDiscard to look for the card in flight or in the hand. The object
// stays alive for the caller to deal with.
Card* DiscardArea::RemoveCardFromStack(int cardId)
{
    Card* top = TopCard();
    if (!top || top->Id() != cardId)
        return nullptr;
    _cardStack.pop_back();
    StackUpdated();
    return top;
}

Card* DiscardArea::MakeCard(int cardId, engine::Vector3 position, engine::Vector3 rotation, engine::Transform* parent)
{
    Card* card = CardTemplate::Instantiate(parent ? parent->Owner() : Owner(), position, rotation);
    if (!card) {
        engine::Debug::LogError("Card is null!");
        return nullptr;
    }
    card->SetData(CardData(cardId));
    card->SetIsFullCollider(true);
    return card;
}

void DiscardArea::AddCard(const CardData& data)
{
    auto* own = engine::Transform::Of(Owner());
    Card* card = MakeCard(data.Id(), own->LocalPosition(), own->LocalEulerAngles(), _settings.container);
    if (!card)
        return;
    card->Owner()->SetName("Card #" + std::to_string(data.Id()));
    card->SetIsDraggable(false);
    card->InDiscard = true;
    // The size is read before the card is added, so the first card gets order 0 and each later one
    // the index it lies at.
    card->SetSortingOrderId(StackSize());
    _cardStack.emplace_back(card);
    StackUpdated();
}

// ---------------------------------------------------------------- opening card

engine::Task<> DiscardArea::OpenFirstCard(engine::CancellationToken token)
{
    // While the flag is up the open card is still in the stock, and LayPendingOpenCard may lay it
    // early. The flag goes down right after the pause, so a move made during the hop cannot open a
    // second card.
    _openCardPending = true;
    co_await engine::Delay(OpeningDelaySeconds, token);
    _openCardPending = false;
    engine::Debug::Log("OnDealingCompleted");
    PlaySound(SoundKey::FirstCardOpened);
    auto* game = Game();
    if (!game || !game->OpenCard()) {
        engine::Debug::LogWarning("No open card to show");
        co_return;
    }
    // The card is held by a handle because it can be destroyed during the hop, for example by a
    // reset, and it is tested again after that wait.
    engine::Handle<Card> card;
    try {
        card = AddOpenedCard(*game->OpenCard());
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
        co_return;
    }
    if (!card)
        co_return;
    co_await MoveOpenedCard(card.Get());
    if (!card)
        co_return;
    PlaySound(SoundKey::CardDraw);
    engine::Debug::Log("Unflipping opened card!");
    card->UnFlip(true, true);
    StackUpdated();
    // The turn may have begun while the card flew: it is takable from now on.
    ToggleTake(TakeAllowed());
}

void DiscardArea::StopOpening()
{
    engine::Routines::Stop(_openingRoutine);
    // A routine stopped during its pause does not reach the line that lowers the flag, so it is
    // lowered here.
    _openCardPending = false;
}

// The turn begins as the deal ends, and a quick first move may come before the pile's
// opening pause is over: the open card is laid at once, so the move finds it on the pile.
void DiscardArea::LayPendingOpenCard()
{
    if (!_openCardPending)
        return;
    // The routine is stopped before the card is laid, or it would wake later and take another card
    // from the stock. From here the card goes straight to the pile's position, without the hop.
    StopOpening();
    auto* game = Game();
    if (!game || !game->OpenCard())
        return;
    Card* card = AddOpenedCard(*game->OpenCard());
    if (!card)
        return;
    engine::Transform::Of(card->Owner())->SetPosition(engine::Transform::Of(Owner())->LocalPosition());
    card->UnFlip(false, false);
    StackUpdated();
    ToggleTake(TakeAllowed());
}

// Turns the stock's top card into the pile's opening card; it gets its card data here, as the
// stock creates its cards without any. Returns null without a game, a stock or a card left in it.
// StackUpdated and ToggleTake are left to the callers, since the animated opening runs them after
// the hop.
Card* DiscardArea::AddOpenedCard(const CardData& data)
{
    auto* game = Game();
    Card* card = game && game->Deck() ? game->Deck()->PopTopCard() : nullptr;
    if (!card)
        return nullptr;
    card->RotationAfterUnflip = Card::RotationFront;
    card->SetInDeck(false);
    auto* transform = engine::Transform::Of(card->Owner());
    // The world position is put back after the change of parent, so the hop starts where the card
    // lay on the stock.
    const engine::Vector3 position = transform->Position();
    card->Owner()->SetParent(_settings.container ? _settings.container->Owner() : Owner());
    transform->SetPosition(position);
    card->SetData(data);
    card->SetIsDraggable(false);
    card->SetIsFullCollider(true);
    card->InDiscard = true;
    card->StartFlipped = true;
    _cardStack.emplace_back(card);
    return card;
}

// A hop onto the pile while the card dips to 0.9 of its size and back.
engine::Task<> DiscardArea::MoveOpenedCard(Card* card)
{
    auto* transform = engine::Transform::Of(card->Owner());
    const engine::Vector3 target = engine::Transform::Of(Owner())->LocalPosition();
    auto scale = engine::TransformProperties::LocalScale(transform);
    auto sequence = engine::Sequence::Create();
    sequence.Append(engine::Tweens::Jump(engine::TransformProperties::Position(transform), target, 1, 1, 0.5f)
                        .SetEase(engine::Ease::OutSine));
    // Two legs of 0.25 s fill the 0.5 s of the jump, so the card is back at its size as it lands.
    sequence.Join(engine::Tweens::To(scale.get, scale.set, { 0.9f, 0.9f, 0.9f }, 0.25f)
                      .SetLoops(2, engine::LoopType::Yoyo)
                      .SetEase(engine::Ease::OutSine));
    sequence.SetLink(card->Owner());
    co_await sequence;
}

// ---------------------------------------------------------------- landings

// The landing card draws above every card of the pile.
void DiscardArea::OnThrowStarted(Card* card)
{
    // With three cards lying, they are numbered 0, 1 and 2 and the thrown card gets 3. It is
    // listed in _inFlight from here on and joins _cardStack when it lands.
    const int size = StackSize();
    for (int i = 0; i < size; ++i)
        if (auto* lying = _cardStack[size_t(i)].Get())
            lying->SetSortingOrderId(i);
    card->SetSortingOrderId(size);
    _inFlight.emplace_back(card);
}

bool DiscardArea::IsInFlight(int cardId) const
{
    for (const auto& entry : _inFlight)
        if (entry && entry->Id() == cardId)
            return true;
    return false;
}

// A take the player did not make by hand (the server played the turn): the hand has
// already moved the pile's card into the fan.
bool DiscardArea::TakenByTheHand(int cardId) const
{
    auto* game = Game();
    return game && game->Hand() && game->Hand()->FindCard(cardId);
}

void DiscardArea::OnThrowCompleted(Card* card)
{
    // Handles of cards destroyed in flight are swept out together with the one that landed.
    std::erase_if(_inFlight, [card](const engine::Handle<Card>& entry) { return !entry || entry.Get() == card; });
    // The opponent took this card before it landed: its id is used up, and the card goes on to the
    // seat without entering the pile.
    if (auto taken = std::find(_takenInFlight.begin(), _takenInFlight.end(), card->Id()); taken != _takenInFlight.end()) {
        _takenInFlight.erase(taken);
        ShowEnemyTookAnimation(card);
        return;
    }
    auto* transform = engine::Transform::Of(card->Owner());
    // The world position and rotation are kept across the change of parent, so the card does not
    // jump as it lands.
    const engine::Vector3 position = transform->Position();
    const engine::Vector3 rotation = transform->EulerAngles();
    card->Owner()->SetParent(_settings.container ? _settings.container->Owner() : Owner());
    transform->SetPosition(position);
    transform->SetEulerAngles(rotation);
    card->SetTargetScale(Card::ShrunkScale);
    card->InDiscard = true;
    if (Holds(card))
        engine::Debug::LogWarning("This card shouldn't be here");
    // There are three cases. A different object with the same id on top makes the landed card a
    // duplicate, and it is removed; a card not yet in the pile is placed; one the pile already
    // holds stays where it is.
    Card* top = TopCard();
    if (top && top->Id() == card->Id() && top != card) {
        engine::Debug::LogWarning("Top of the deck is same, destroy this card.");
        card->Remove();
    } else if (!Holds(card)) {
        PlaceLanded(card);
    }
    StackUpdated();
    ToggleTake(TakeAllowed());
    // With the stock used up, the pile is cleared as soon as a throw lands.
    if (auto* game = Game(); game && game->CardsInDeck() == 0)
        RemoveAll();
}

// Landings can end out of turn: the opponent's quick discard may land before the player's
// own, which the table already has below it. The pile keeps the table's order, so the
// card on top, the one the player may take, is the table's top card.
void DiscardArea::PlaceLanded(Card* card)
{
    auto* game = Game();
    // Searches from the end, so a repeated id gives its highest index. In a pile of 5, 9, 12 the
    // id 9 is found two steps before rend, and 2 - 1 gives index 1. A card the table does not list
    // gives -1.
    auto placeOnTheTable = [game](const Card* lying) -> std::ptrdiff_t {
        if (!game || !lying)
            return -1;
        const auto& pile = game->Discard();
        const auto found = std::find(pile.rbegin(), pile.rend(), lying->Id());
        return found == pile.rend() ? -1 : std::distance(found, pile.rend()) - 1;
    };
    const std::ptrdiff_t landed = placeOnTheTable(card);
    auto at = _cardStack.end();
    // Say the player's card has index 3 on the table and the opponent's, with index 4, landed
    // first: 4 > 3 moves the insertion point below it. The walk stops at the first card that is
    // not higher. A landed card the table does not list skips the walk and goes on top.
    while (landed >= 0 && at != _cardStack.begin() && placeOnTheTable(std::prev(at)->Get()) > landed)
        --at;
    if (at == _cardStack.end()) {
        _cardStack.emplace_back(card);
        return;
    }
    engine::Debug::Log(fmt::format("Card {} landed after the card above it on the pile", card->Id()));
    _cardStack.emplace(at, card);
    // The insertion shifts the cards above it, so the draw order is numbered anew from the pile's
    // indices.
    for (size_t i = 0; i < _cardStack.size(); ++i)
        if (auto* lying = _cardStack[i].Get())
            lying->SetSortingOrderId(int(i));
}

void DiscardArea::OnPlayerActed(GameAction action, bool isEnemy, std::optional<int32_t> cardId)
{
    // This runs before the action is looked at, even for one without a card id, since a take can
    // succeed only if the open card is already in the pile.
    LayPendingOpenCard();
    if (!cardId)
        return;
    switch (action) {
    case GameAction::Throw:
        // The player's own throw gets no flight from here, while an idle throw is flown for either
        // side.
        if (isEnemy)
            ShowEnemyThrow(*cardId).Forget("ShowEnemyThrow");
        break;
    case GameAction::ThrowIdle:
        ShowCardThrownAnimation(*cardId, isEnemy, true).Forget("ShowCardThrownAnimation");
        break;
    case GameAction::TakeDiscard:
        OnTakeDiscard(*cardId, isEnemy);
        break;
    default:
        break;
    }
}

// A quick opponent may take the player's discard while it still flies: it goes on to the
// opponent's seat once it lands.
void DiscardArea::OnTakeDiscard(int cardId, bool isEnemy)
{
    // For the player's take it is enough to drop the entry; the card object is not destroyed here.
    if (Card* taken = RemoveCardFromStack(cardId)) {
        if (isEnemy)
            ShowEnemyTookAnimation(taken);
        return;
    }
    // The id is kept until OnThrowCompleted meets the landing card and sends it on.
    if (isEnemy && IsInFlight(cardId))
        _takenInFlight.push_back(cardId);
    else if (!isEnemy && TakenByTheHand(cardId))
        engine::Debug::Log(fmt::format("The hand took the card {} from the pile", cardId));
    else
        engine::Debug::LogError(fmt::format("Couldn't remove card from stack. Id: {}", cardId));
}

// The turn is the player's once the opponent's card has landed, unless the hand ended
// (the stock ran out) while it flew.
engine::Task<> DiscardArea::ShowEnemyThrow(int cardId)
{
    // The flight can outlast this object, so self is tested before the state is changed.
    engine::Handle<DiscardArea> self(this);
    co_await ShowCardThrownAnimation(cardId, true, false);
    auto* game = Game();
    if (self && game && (game->State() == GameState::EnemyThrowing || game->State() == GameState::MyTurn))
        game->ChangeState(GameState::MyTurn);
}

engine::Task<> DiscardArea::ShowCardThrownAnimation(int cardId, bool isEnemy, bool isIdle)
{
    auto* seat = isEnemy ? _settings.enemyAvatarPosition : _settings.playerAvatarPosition;
    // The card starts at the thrower's seat on the animation layer; OnThrowCompleted moves it
    // under the container.
    Card* card = MakeCard(cardId, seat ? seat->Position() : engine::Vector3 {}, { 0, 0, -90 }, _settings.animationLayer);
    if (!card)
        co_return;
    card->StartFlipped = false;
    auto* container = _settings.container;
    co_await card->Throw(container ? container->Position() : engine::Vector3 {},
        container ? container->LocalScale() : engine::Vector3::One(), isEnemy, isIdle);
}

// The card must not be in _cardStack any more, as it is destroyed on arrival. Both callers see to
// that: OnTakeDiscard has removed it from the pile, and OnThrowCompleted returns before placing
// it.
void DiscardArea::ShowEnemyTookAnimation(Card* card)
{
    if (!card) {
        engine::Debug::LogError("This shouldn't happen! How can player take from an empty discard");
        return;
    }
    auto* transform = engine::Transform::Of(card->Owner());
    auto* seat = _settings.enemyAvatarPosition;
    auto position = engine::TransformProperties::Position(transform);
    auto scale = engine::TransformProperties::LocalScale(transform);
    engine::Handle<engine::GameObject> object(card->Owner());
    auto sequence = engine::Sequence::Create();
    sequence.Append(engine::Tweens::To(position.get, position.set, seat ? seat->Position() : engine::Vector3 {}, EnemyTakeSeconds)
                        .SetEase(engine::Ease::OutQuad));
    sequence.Join(engine::Tweens::To(scale.get, scale.set, {}, EnemyTakeSeconds).SetEase(engine::Ease::InQuad));
    sequence.SetLink(card->Owner());
    sequence.OnComplete([object] {
        if (auto* live = object.Get())
            engine::Destroy(live);
    });
}

// ---------------------------------------------------------------- knock or gin

void DiscardArea::OnFinishingThrowCompleted(Card* card)
{
    auto* transform = engine::Transform::Of(card->Owner());
    auto angles = engine::TransformProperties::LocalEulerAngles(transform);
    engine::Tweens::To(angles.get, angles.set, {}, 0.2f).SetLink(card->Owner());
    card->SetSortingOrderId(StackSize());
    DistributeCards(card);
}

// From the top down, each card slides to a random spot of the pile and turns, the next one
// 0.1 s later than the one before, at most 1 s after the first.
void DiscardArea::DistributeCards(Card* endingCard)
{
    // An order far above the pile's indices keeps the ending card in front of the scattering ones.
    // The loop skips it before the delay is raised, so it leaves no gap in the rhythm.
    endingCard->SetSortingOrderId(1000);
    float delay = 0;
    for (auto entry = _cardStack.rbegin(); entry != _cardStack.rend(); ++entry) {
        Card* card = entry->Get();
        if (!card || card == endingCard)
            continue;
        auto* transform = engine::Transform::Of(card->Owner());
        auto position = engine::TransformProperties::LocalPosition(transform);
        auto angles = engine::TransformProperties::LocalEulerAngles(transform);
        auto sequence = engine::Sequence::Create();
        sequence.Append(engine::Tweens::To(position.get, position.set, { Uniform(-1.5f, 1.5f), Uniform(-1.5f, 1.5f), 0 }, 1)
                            .SetEase(engine::Ease::OutExpo));
        sequence.Join(engine::Tweens::To(angles.get, angles.set, { 0, 0, Uniform(-180, 180) }, 1).SetEase(engine::Ease::OutExpo));
        sequence.SetDelay(delay);
        sequence.SetLink(card->Owner());
        // The delays run 0, 0.1, 0.2 and so on; the eleventh card reaches 1 s, and the cards below
        // it start together with it.
        delay = std::min(delay + 0.1f, 1.0f);
    }
}

// ---------------------------------------------------------------- table sync

void DiscardArea::Sync(const std::vector<int32_t>& ids)
{
    if (!IsInvalid(ids)) {
        engine::Debug::Log("Discard is valid, please continue!");
        return;
    }
    // The opening is stopped before the rebuild, or its routine would add the open card to a pile
    // that already shows the table's cards.
    StopOpening();
    for (auto* card : Owner()->GetComponentsInChildren<Card>(false))
        card->Remove();
    _cardStack.clear();
    // The ids run from bottom to top, so the last one becomes the card that can be taken.
    for (int id : ids)
        AddCard(CardData(id));
    StackUpdated();
    ToggleTake(TakeAllowed());
}

// A repeated id never matches: the table model keeps repeats, the pile cannot.
bool DiscardArea::IsInvalid(const std::vector<int>& ids) const
{
    // As a set, the ids 4, 7, 7 count as two against a model pile of three, which is reported as
    // invalid. The count has to agree with both the game's pile and the card objects under the
    // container.
    const std::set<int> wanted(ids.begin(), ids.end());
    auto* game = Game();
    const size_t modelPile = game ? game->Discard().size() : 0;
    const auto objects = ActiveCardsUnderContainer();
    if (wanted.size() != modelPile || wanted.size() != objects.size())
        return true;
    for (auto* card : objects)
        if (!wanted.contains(card->Id()))
            return true;
    // The entries are checked as well, since the scene's objects can match while _cardStack still
    // lists a destroyed card or one with another id.
    for (const auto& entry : _cardStack)
        if (!entry || !wanted.contains(entry->Id()))
            return true;
    return false;
}

std::vector<Card*> DiscardArea::ActiveCardsUnderContainer() const
{
    auto* container = _settings.container;
    // Without a container no objects are found, so a sync with any ids in it counts as invalid.
    if (!container)
        return {};
    return container->Owner()->GetComponentsInChildren<Card>(false);
}

}

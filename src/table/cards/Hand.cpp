/*
 * Keeps the hand's ordered list of card handles and carries that order into the scene: a card's
 * place in the list gives its fan slot, sorting order, sibling index and Index. Awake registers
 * the hand and makes the placeholder card, then OnEnable ties the game's events to the handlers
 * until OnDisable drops them. A layout pass is either animated, through RepositionCards, or
 * immediate, through PlaceCards, and both can end in a group search. Handles may outlive their
 * cards, so lookups test each entry before using it. Removal runs at once in ResetCards or one
 * card a frame from RemoveAll, which _isRemovingAll keeps from overlapping itself.
 */
#include "table/cards/Hand.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "table/cards/CardTemplate.h"
#include "table/model/GameManager.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace qb {

namespace {

bool InTutorialMode()
{
    // Without a tutorial manager the answer is false, so callers need no check of their own.
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

// The source of a whole-fan layout, named in the failure log only.
std::string_view RepositionSource(bool findGroups, bool updateDeadwood)
{
    // Static storage, so the returned view stays valid after the call.
    static constexpr std::string_view Sources[] {
        "RepositionCards -> findGroups = False,  updateDeadwood = False",
        "RepositionCards -> findGroups = False,  updateDeadwood = True",
        "RepositionCards -> findGroups = True,  updateDeadwood = False",
        "RepositionCards -> findGroups = True,  updateDeadwood = True",
    };
    // findGroups weighs 2 and updateDeadwood 1: true with false gives 2, the third text. The order
    // of Sources must follow this sum.
    return Sources[(findGroups ? 2 : 0) + (updateDeadwood ? 1 : 0)];
}

}

void Hand::Configure(const Settings& settings)
{
    _settings = settings;
    // If the HandFan constructor throws, the assignment never happens: _fan keeps its former slots
    // although _settings already holds the new values.
    try {
        _fan = HandFan(settings.maxCards, settings.maxRotation, settings.origin, settings.offset);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Exception at getting card values. ") + error.what());
    }
    // The position is copied once; moving the area later does not change the copy, and without an
    // area the former value stays.
    if (settings.dealStartArea)
        _dealStartPosition = settings.dealStartArea->Position();
    // A negative maxCards would become a huge size_t, hence the clamp to 0. With the default 12
    // there is room for 14 entries.
    _cards.reserve(size_t(std::max(settings.maxCards, 0)) + 2);
}

// ---------------------------------------------------------------- life

void Hand::Awake()
{
    if (auto* game = GameManager::Instance())
        game->RegisterHand(this);
    CardDragReceiver::Register(this);
    // The placeholder is made once and kept inactive, so ActiveCardsUnderHand passes over it and
    // the removals built on that list spare it. It is not in _cards yet.
    auto* shadow = MakeCard(0, {});
    if (shadow) {
        shadow->Owner()->SetName("Shadow");
        shadow->IsShadow = true;
        shadow->Owner()->SetActive(false);
        _shadowCard = shadow;
    }
}

// The handlers capture this, so each subscription goes into _subscriptions, where the single Reset
// in OnDisable ends them together.
void Hand::OnEnable()
{
    _subscriptions += Card::DragStarted.Subscribe([this](Card* card) { OnDragStarted(card); });
    _subscriptions += GameManager::OnDealReady.Subscribe([this] { DealCards(); });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { RemoveAll(); });
    _subscriptions += GameManager::OnCardTakeCompleted.Subscribe([this](const CardData& data) { OnCardTakeCompleted(data); });
    _subscriptions += GameManager::OnPlayerActed.Subscribe([this](GameAction action, bool isEnemy, std::optional<int32_t> cardId) {
        // Passes on only an idle throw made for this player, and only when the event carries a
        // card id.
        if (action == GameAction::ThrowIdle && !isEnemy && cardId)
            OnThrownForIdlePlayer(*cardId);
    });
    _subscriptions += GameManager::OnBeforeStateChanged.Subscribe([this](GameState from, GameState to) { OnStateChanged(from, to); });
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) {
        // The state is tested first, so a pending request survives other states; the exchange then
        // clears it, and one request gives one search.
        if (state == GameState::MyThrow && std::exchange(_findGroupsInNextThrowState, false))
            FindGroups(true);
    });
    _subscriptions += GameManager::OnGameFinished.Subscribe([this](const EndingRef& response) {
        // A second finish stops the ending routine of the first, so two never work on the hand
        // together.
        engine::Routines::Stop(_endingRoutine);
        _endingRoutine = engine::Routines::Start(OnGameFinished(response), "Hand.OnGameFinished");
    });
    _subscriptions += GameManager::OnTableSynced.Subscribe([this](const SyncedCards& synced) { OnTableSynced(synced.Hand); });
    _subscriptions += SortingHelper::SortFinished.Subscribe(
        [this](const std::vector<SortedGroup>& groups, const std::vector<CardData>& deadwood) { OnSortFinished(groups, deadwood); });
    _subscriptions += SortingHelper::FindGroupsFinished.Subscribe(
        [this](const std::vector<SortedGroup>& groups, const std::vector<CardData>& deadwood) { OnFindGroupsFinished(groups, deadwood); });
}

void Hand::OnDisable()
{
    _subscriptions.Reset();
}

void Hand::OnDestroy()
{
    // The routines work on this object, so they must be stopped before it goes.
    for (auto routine : { _dealRoutine, _removeRoutine, _endingRoutine })
        engine::Routines::Stop(routine);
    CardDragReceiver::Unregister(this);
}

// ---------------------------------------------------------------- lookups

Card* Hand::FindCard(int cardId) const
{
    for (const auto& entry : _cards)
        if (auto* card = entry.Get(); card && card->Id() == cardId)
            return card;
    return nullptr;
}

Card* Hand::FindCard(const CardData* data) const
{
    if (!data) {
        engine::Debug::Log("Find card cardData is null.");
        return nullptr;
    }
    return FindCard(data->Id());
}

int Hand::FindCardsIndex(const CardData& data) const
{
    for (size_t i = 0; i < _cards.size(); ++i)
        if (auto* card = At(i); card && card->Id() == data.Id())
            return int(i);
    return -1;
}

int Hand::IndexOf(const Card* card) const
{
    // Without this test a null argument would match the first entry whose card is gone, and
    // callers would erase the wrong entry.
    if (!card)
        return -1;
    for (size_t i = 0; i < _cards.size(); ++i)
        if (At(i) == card)
            return int(i);
    return -1;
}

// Entries whose card is gone come out as null instead of being skipped, so an index here equals
// the slot in the hand.
std::vector<Card*> Hand::Cards() const
{
    std::vector<Card*> cards;
    cards.reserve(_cards.size());
    for (const auto& entry : _cards)
        cards.push_back(entry.Get());
    return cards;
}

// The card becomes a child of the hand's object but is not added to _cards; that is left to the
// caller, who must also expect null.
Card* Hand::MakeCard(int cardId, engine::Vector3 worldPosition)
{
    Card* card = CardTemplate::Instantiate(Owner(), worldPosition);
    if (!card) {
        engine::Debug::LogError("Card is null!");
        return nullptr;
    }
    card->SetData(CardData(cardId));
    return card;
}

Card* Hand::CreateCard(int cardId, engine::Vector3 worldPosition)
{
    return MakeCard(cardId, worldPosition);
}

// A card coming from a pile keeps its place on the screen as it joins the hand.
void Hand::AdoptKeepingWorldPosition(Card* card)
{
    auto* transform = engine::Transform::Of(card->Owner());
    const engine::Vector3 position = transform->Position();
    const engine::Vector3 rotation = transform->EulerAngles();
    card->Owner()->SetParent(Owner());
    transform->SetPosition(position);
    transform->SetEulerAngles(rotation);
}

// The active card objects under the hand; the inactive placeholder is never among them.
std::vector<Card*> Hand::ActiveCardsUnderHand() const
{
    std::vector<Card*> found;
    for (auto* card : Owner()->GetComponentsInChildren<Card>(false))
        if (card->Owner()->ActiveInHierarchy())
            found.push_back(card);
    return found;
}

// ---------------------------------------------------------------- layout

void Hand::RepositionCards(bool findGroups, bool updateDeadwood)
{
    // The count is taken once, so each slot of the pass is laid out for the same fan size.
    _cardCount = CardCount();
    const auto source = RepositionSource(findGroups, updateDeadwood);
    for (int slot = 0; slot < _cardCount; ++slot)
        RepositionCard(slot, _cardCount, source);
    if (findGroups)
        FindGroups(updateDeadwood);
    if (InTutorialMode())
        OnRepositionComplete.Raise(Cards());
}

// The count is the fan size to lay out for and may exceed the cards held: while dealing 11 cards,
// the third goes to slot 2 of 11 although the list is still short. A slot outside the list is
// dropped silently, a count above the fan's maximum with a log line.
void Hand::RepositionCard(int slot, int count, std::string_view source)
{
    if (slot < 0 || slot >= CardCount())
        return;
    if (count > _fan.MaxCards()) {
        engine::Debug::Log("count > _maxCards");
        return;
    }
    try {
        Card* card = At(size_t(slot));
        // Thrown, not returned, so that a missing card or layout gets the same detailed log as a
        // failure in the card's own calls. The catch below keeps it to this slot, and the caller's
        // loop goes on with the next.
        if (!card || !_fan.HasLayout(count) || slot >= count)
            throw std::out_of_range("no slot for the card");
        card->SetSortingOrderId(slot);
        card->Owner()->SetSiblingIndex(size_t(slot));
        card->MoveTowardsRotating(slot, _fan.Position(count, slot), _fan.Rotation(count, slot), RepositionSeconds);
        if (count == 11 && CardCount() < 11)
            engine::Debug::Log("Cards count is smaller than count!");
        card->RepositionedInHand();
        card->Index = slot;
        // Only the rightmost slot gets the full collider: of 11 cards, slot 10.
        card->SetIsFullCollider(slot == count - 1);
    } catch (const std::exception& error) {
        engine::Debug::LogError(fmt::format("Reposition exception, i = {}, count = {}, len = {}, source = {}", slot, count,
            CardCount(), source));
        LogCards();
        engine::Debug::LogException(error);
    }
}

// The unanimated counterpart of RepositionCards; it does not raise OnRepositionComplete.
void Hand::PlaceCards(bool findGroups, bool updateDeadwood)
{
    _cardCount = CardCount();
    for (int slot = 0; slot < _cardCount; ++slot)
        PlaceCard(slot, _cardCount);
    if (findGroups)
        FindGroups(updateDeadwood);
}

void Hand::PlaceCard(int slot, int count)
{
    // At does no bounds check, so the slot is tested before it is used as an index.
    Card* card = slot >= 0 && slot < CardCount() ? At(size_t(slot)) : nullptr;
    if (!card || !_fan.HasLayout(count) || slot >= count) {
        engine::Debug::LogError(fmt::format("Cannot place card {} of {}", slot, count));
        return;
    }
    card->RotateInstant(_fan.Rotation(count, slot));
    card->PositionAt(slot, _fan.Position(count, slot));
    card->SetSortingOrderId(slot);
    card->Owner()->SetSiblingIndex(size_t(slot));
    card->RepositionedInHand();
    card->Index = slot;
    card->SetIsFullCollider(slot == count - 1);
}

// With null for the exception, each card in the list shrinks.
void Hand::ShrinkAllExcept(const Card* except)
{
    for (const auto& entry : _cards)
        if (auto* card = entry.Get(); card && card != except)
            card->Shrink();
}

// ---------------------------------------------------------------- removal

void Hand::ResetCards()
{
    // Goes by the objects under the hand, not by the list, so active cards that never got into
    // _cards are removed too.
    for (auto* card : ActiveCardsUnderHand())
        card->Remove();
    _cards.clear();
    _cardBeingDragged.Reset();
}

void Hand::RemoveAll()
{
    if (_isRemovingAll) {
        engine::Debug::Log("Already removing all.");
        return;
    }
    // The hand is over or the table reset: no further card is dealt into it.
    engine::Routines::Stop(_dealRoutine);
    _isDealing = false;
    if (auto* dragged = _cardBeingDragged.Get()) {
        dragged->Remove();
        _cardBeingDragged.Reset();
    }
    // The routine below calls Remove on each entry, and the placeholder must survive for later
    // drags, so its entry leaves the list first.
    RemoveShadow();
    if (_cards.empty()) {
        engine::Debug::Log("There is no tile to remove.");
        return;
    }
    // The list holds at least one entry here, so the routine has to await a frame before it can
    // clear _isRemovingAll; the flag set below is not lost.
    _removeRoutine = engine::Routines::Start(
        [this](engine::CancellationToken token) { return RemoveOneAFrame(token); }, "Hand.RemoveAll");
    engine::Debug::Log("Removing all tiles.");
    _isRemovingAll = true;
}

// From right to left, one card a frame.
engine::Task<> Hand::RemoveOneAFrame(engine::CancellationToken token)
{
    while (!_cards.empty()) {
        auto last = _cards.back();
        // Popped before Remove is called, so a throwing card cannot stay in the list and hold up
        // the loop.
        _cards.pop_back();
        try {
            if (auto* card = last.Get())
                card->Remove();
        } catch (const std::exception& error) {
            engine::Debug::LogException(error);
        }
        co_await engine::NextFrame(token);
    }
    _isRemovingAll = false;
}

bool Hand::RemoveCardWithId(int cardId)
{
    // With duplicate ids only the leftmost card goes. FindCard took it from the list, so IndexOf
    // below cannot give -1.
    Card* card = FindCard(cardId);
    if (!card)
        return false;
    _cards.erase(_cards.begin() + IndexOf(card));
    card->Remove();
    RepositionCards(true, true);
    return true;
}

// Erases only the list entry and keeps the card object. It does no layout, so closing the gap is
// up to the caller; with no placeholder in the list it does nothing.
void Hand::RemoveShadow()
{
    if (int index = IndexOf(_shadowCard.Get()); index >= 0)
        _cards.erase(_cards.begin() + index);
}

// ---------------------------------------------------------------- debugging texts

std::string Hand::GetCardIdString() const
{
    // A card that is gone shows as -1: ids 5 and 9 with a lost card between them give "5 -1 9 ".
    std::string text;
    for (const auto& entry : _cards)
        text += std::to_string(entry ? entry->Id() : -1) + " ";
    return text;
}

std::string Hand::GetCardsReadableString() const
{
    std::string text;
    for (const auto& entry : _cards)
        text += (entry ? entry->ToString() : std::string("Undefined")) + " ";
    return text;
}

void Hand::LogCards() const
{
    engine::Debug::Log(GetCardsReadableString());
}

void Hand::LogHand() const
{
    engine::Debug::Log("Hand Log");
    LogCards();
}

}

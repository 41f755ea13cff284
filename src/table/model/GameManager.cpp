/*
 * Keeps the client's model of a two-seat card table and the state machine that the rest of the
 * game follows through events. Server news arrives by direct calls or ActionDispatcher
 * subscriptions; a handler generally updates _table and _session first and then moves the state,
 * so that listeners find the new data. Acted picks the next state from the action, the current
 * state and the previous one. A deal runs in a fixed order: WhenGameStarted, CheckGameReady,
 * OnDeckReady, OnDealingCompleted, then a delayed sort that opens the first turn. SyncTable can
 * replace all of this from a snapshot.
 */
#include "table/model/GameManager.h"

#include "engine/DelayedCall.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace qb {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// The events are static and the handlers capture this, so the subscriptions are collected for
// OnDestroy to drop; otherwise an event could call a manager that is gone.
void GameManager::Awake()
{
    _subscriptions += ActionDispatcher::WhenGameStarted.Subscribe([this](const GameStart& start) { WhenGameStarted(start); });
    _subscriptions += ActionDispatcher::WhenPlayerPassed.Subscribe(
        [this](int32_t pos, const SeatList& passable) { WhenPlayerPassed(pos, passable); });
    _subscriptions += ActionDispatcher::WhenPlayersUpdated.Subscribe(
        [this](const std::vector<Player>& players, bool updateScores) { UpdatePlayers(players, updateScores); });
    _subscriptions += TurnController::TimerCompleted.Subscribe([this] { OnTimerCompleted(); });
    _subscriptions += TutorialManager::OnTutorialStepStarted.Subscribe([this](int32_t) { OnTutorialStepStarted(); });
    _subscriptions += TutorialManager::OnTutorialFinished.Subscribe([this] { LeaveTutorial(); });
}

// The delayed sort captures this as well, so pending calls are killed together with the
// subscriptions before the base class finishes its own teardown.
void GameManager::OnDestroy()
{
    _subscriptions.Reset();
    _sortAfterDeal.Kill();
    _notEnoughChipsOffer.Kill();
    MonoSingleton::OnDestroy();
}

// Applies an edit as a whole or not at all: it runs on a copy, and the copy replaces the session
// only when Breach finds nothing to object to. A refused edit is logged, and the caller gets no
// result to test.
void GameManager::StageSession(const std::function<void(TableSession&)>& edit)
{
    TableSession staged = _session;
    edit(staged);
    if (auto breach = staged.Breach()) {
        engine::Debug::LogError(fmt::format("The staged table session is refused: {}", *breach));
        return;
    }
    _session = std::move(staged);
}

// ---------------------------------------------------------------- state machine

void GameManager::SetState(GameState state)
{
    // One step of history is kept. Acted needs it to recognise two passes in a row, and entering
    // the same state twice makes both fields equal.
    _prevState = _state;
    _state = state;
}

// Raises the first event while _state still holds the old state, then stores the new one, runs its
// entry effect and raises the second event. Neither the legality of the move nor a repeat of the
// same state is checked here, so a caller that needs such a guard, like CheckGameReady, tests the
// state itself.
void GameManager::ChangeState(GameState newState)
{
    OnBeforeStateChanged.Raise(_state, newState);
    SetState(newState);
    switch (newState) {
    // No seat is on the move in these states, so a turn that was still running is stopped on
    // entry.
    case GameState::Unstated:
    case GameState::Starting:
    case GameState::StackingDeck:
    case GameState::DealingCards:
    case GameState::WinnerScreen:
    case GameState::PostGame:
    case GameState::PostGameOnLeave:
    case GameState::PostGameAfterSync:
    case GameState::BetweenRounds:
    case GameState::NoCardsLeft:
        StopTurnController();
        break;
    case GameState::DealingFinished:
        // The flag is true for round 1, which lets listeners tell the start of a match from the
        // start of a later hand.
        OnRoundStarted.Raise(_session.GameCost, _session.CurrentRound == 1);
        break;
    case GameState::EnemyTurn:
        if (_turnController)
            _turnController->TurnChanged(false);
        break;
    case GameState::MyTurn:
        if (_turnController)
            _turnController->TurnChanged(true);
        break;
    // Taking and throwing belong to a turn that has already begun, so these states leave the turn
    // controller as it is.
    case GameState::EnemyThrow:
    case GameState::MyThrow:
    case GameState::Throwing:
    case GameState::Taking:
    case GameState::EnemyThrowing:
        break;
    }
    OnAfterStateChanged.Raise(newState);
}

// Announces the action first, while _state is still the one it was made in, and then works out the
// next state. An action that does not fit the state is logged and changes no state, but listeners
// have been told of it by then.
void GameManager::Acted(GameAction action, bool isEnemy, std::optional<int32_t> extras)
{
    OnPlayerActed.Raise(action, isEnemy, extras);
    const auto invalid = [&] {
        engine::Debug::LogError(fmt::format("Invalid action {} at state: {}", ToString(action), ToString(_state)));
    };
    GameState next = _state;
    switch (action) {
    case GameAction::Pass:
        // The opponent's pass may arrive before the deal has finished. It then moves the table
        // straight to MyTurn, and OnDealingCompleted, finding another state than DealingCards,
        // leaves that turn alone.
        if (_state == GameState::Starting || _state == GameState::DealingCards || _state == GameState::EnemyTurn) {
            // The opponent passing right after our own turn is the second pass in a row, so the
            // open card is no longer on offer.
            if (_prevState == GameState::MyTurn)
                _table.OpenCard.reset();
            next = GameState::MyTurn;
        } else if (_state == GameState::MyTurn) {
            // Both seats have passed once the opponent passed before us.
            if (_prevState == GameState::EnemyTurn)
                _table.OpenCard.reset();
            next = GameState::EnemyTurn;
        } else {
            invalid();
            return;
        }
        break;
    case GameAction::Knock:
    case GameAction::Gin:
        // Knock and gin are announced but move no state here; Finish sets the closing state once
        // the result is known.
        return;
    case GameAction::TakeDeck:
    case GameAction::TakeDiscard:
        _table.OpenCard.reset();
        // The state decides, not isEnemy: Taking marks the player's own take under way, EnemyTurn
        // the opponent's. In another state, MyTurn included, the take is reported as invalid.
        if (_state == GameState::Taking)
            next = GameState::MyThrow;
        else if (_state == GameState::EnemyTurn)
            next = GameState::EnemyThrow;
        else {
            invalid();
            return;
        }
        break;
    case GameAction::Idle:
        // An idle seat loses the turn whatever the current state is.
        next = isEnemy ? GameState::MyTurn : GameState::EnemyTurn;
        break;
    case GameAction::Throw:
    case GameAction::ThrowIdle:
        _table.OpenCard.reset();
        // The opponent's card needs time to land, so its throw waits in EnemyThrowing until
        // ThrowCompleted opens our turn. Our own throw passes the turn at once.
        next = isEnemy ? GameState::EnemyThrowing : GameState::EnemyTurn;
        break;
    default:
        // Each named action has a case above, so this is reached by a number outside the enum
        // alone.
        throw std::invalid_argument("gameAction");
    }
    ChangeState(next);
}

// ---------------------------------------------------------------- queries

bool GameManager::CardsInMotion() const
{
    if (!_hand || !_session.IsGameRunning)
        return false;
    // The deal and the opponent's flying discard count as motion; the player's own Taking and
    // Throwing do not.
    switch (_state) {
    case GameState::Starting:
    case GameState::StackingDeck:
    case GameState::DealingCards:
    case GameState::DealingFinished:
    case GameState::EnemyThrowing: return true;
    default: return false;
    }
}

// True while a hand is being played, false during the deal and after the end. TableBreach passes
// the answer on, so the table's rules can depend on it.
bool GameManager::InPlayingState() const
{
    switch (_state) {
    case GameState::EnemyTurn:
    case GameState::MyTurn:
    case GameState::EnemyThrow:
    case GameState::MyThrow:
    case GameState::Throwing:
    case GameState::Taking:
    case GameState::EnemyThrowing:
        return true;
    default:
        return false;
    }
}

std::optional<std::string> GameManager::TableBreach() const
{
    // The full deck size depends on whether this table plays with jokers, and Breach needs the
    // matching number.
    const int32_t deck = HasJokers() ? CardData::DeckWithJokers : CardData::DeckWithoutJokers;
    return _table.Breach(InPlayingState(), deck);
}

// Reports a broken table and repairs nothing. Handlers call it after their state change, so cards
// and state are judged together.
void GameManager::CheckTable(std::string_view after) const
{
    if (auto breach = TableBreach())
        engine::Debug::LogError(fmt::format("The table breaks its rules after {}: {}", after, *breach));
}

bool GameManager::CanTakeFromDiscard() const
{
    // A hand has 10 cards before a take and 11 after it, so the count also bars a second take in
    // the same turn.
    if (!MyTurn() || CardsInHand() != 10 || !_table.IsDiscardEnabled || AwaitsSync())
        return false;
    // The tutorial is asked last and only in tutorial mode, so its instance is not touched in an
    // ordinary game.
    return !InTutorialMode() || TutorialManager::Instance()->CanTakeFromDiscard();
}

bool GameManager::CanTakeFromDeck() const
{
    if (!MyTurn() || CardsInHand() != 10 || AwaitsSync())
        return false;
    // While the player may still pass, the choice is between the open card and passing, so the
    // stock stays closed.
    if (_table.IsPassable(_session.MyPosition))
        return false;
    return !InTutorialMode() || TutorialManager::Instance()->CanTakeFromDeck();
}

bool GameManager::CanPass() const
{
    if (AwaitsSync() || (InTutorialMode() && !TutorialManager::Instance()->CanPass()))
        return false;
    return _table.IsPassable(_session.MyPosition);
}

bool GameManager::HoldsCard(int32_t cardId) const
{
    return std::any_of(_table.Cards.begin(), _table.Cards.end(), [cardId](const CardData& card) { return card.Id() == cardId; });
}

// The gap has no sign: scores of 30 and 75 give 45 whichever seat is ours. With either seat empty
// there is nothing to compare and the gap is 0.
int32_t GameManager::CurrentPointGap() const
{
    const auto me = Me();
    const auto opponent = Opponent();
    if (!me || !opponent)
        return 0;
    return std::abs(me->Points - opponent->Points);
}

int32_t GameManager::ComputedPointGapMultiplier() const
{
    return _session.CurrentPointGapModifier ? _session.CurrentPointGapModifier->GetMultiplierForValue(CurrentPointGap()) : 1;
}

// With a cost of 100 and a LeaveMultiplier of 3 the penalty is 100 * (3 - 1) = 200, and a
// multiplier of 1 makes it 0. Without a modifier it is the plain cost of 100.
int64_t GameManager::LeavePenalty() const
{
    if (!_session.CurrentPointGapModifier)
        return _session.GameCost;
    return _session.GameCost * (_session.CurrentPointGapModifier->LeaveMultiplier - 1);
}

bool GameManager::IsPlayerReady() const
{
    return std::any_of(_session.Players.begin(), _session.Players.end(), [](const auto& seat) { return seat.second->Self() && seat.second->IsReady; });
}

bool GameManager::IsOpponentReady() const
{
    return std::any_of(_session.Players.begin(), _session.Players.end(), [](const auto& seat) { return !seat.second->Self() && seat.second->IsReady; });
}

bool GameManager::IsEveryoneReady() const
{
    // The size test is needed because all_of is true for an empty table, and one ready player
    // alone would pass it too.
    return _session.Players.size() == 2 && std::all_of(_session.Players.begin(), _session.Players.end(), [](const auto& seat) { return seat.second->IsReady; });
}

bool GameManager::InPlayers() const
{
    return std::any_of(_session.Players.begin(), _session.Players.end(), [](const auto& seat) { return seat.second->Self(); });
}

// Creates the source on first use and hands out its token until CancelBotDelayedCall drops it. The
// next call then makes a new source, since a cancelled one stays cancelled.
engine::CancellationToken GameManager::BotCancellationToken()
{
    if (!_botCancellationTokenSource)
        _botCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
    return _botCancellationTokenSource->Token();
}

engine::CancellationToken GameManager::EndingAnimationCancellationToken() const
{
    return _session.LastEndingResponse ? _session.LastEndingResponse->AnimationCancellationToken() : engine::CancellationToken {};
}

bool GameManager::WasEndingAnimationCancellationRequested() const
{
    // False covers two cases: cancellation was not requested, or there is no ending animation to
    // cancel.
    return _session.LastEndingResponse && _session.LastEndingResponse->AnimationCancellationTokenSource
        && _session.LastEndingResponse->AnimationCancellationTokenSource->IsCancellationRequested();
}

// Stores the server's list beside the model without changing Cards, and a differing count is
// logged but not refused. Callers therefore update Cards first: after a take the model must have
// grown from 10 to 11 before it is compared.
void GameManager::SetServerHand(const CardIdList& hand)
{
    if (_table.Cards.size() != hand.size())
        engine::Debug::LogError(fmt::format("Invalid hand count!, Cards.Count = {}, _handJArray.Length = {}", _table.Cards.size(), hand.size()));
    _table.ServerHand = hand;
}

void GameManager::SetCardsInDeck(int32_t count)
{
    // The same count again raises no event, so messages that repeat it cause no needless update.
    if (count == _table.CardsInDeck)
        return;
    _table.CardsInDeck = count;
    DeckUpdated.Raise();
}

// ---------------------------------------------------------------- seats

void GameManager::UpdatePlayers(const std::vector<Player>& players, bool updateScores)
{
    // The seats are rebuilt from the list with new Player objects. If the list names seats 0, 1
    // and 0, the third entry throws: the first two stay, the rest is not read, and the event is
    // still raised.
    _session.Players.clear();
    try {
        for (const auto& player : players) {
            if (!_session.Players.emplace(player.Pos, std::make_shared<Player>(player)).second)
                throw std::invalid_argument(fmt::format("Seat {} is taken twice", player.Pos));
            _session.LearnSeatFrom(player);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("Exception at UpdatePlayers");
        engine::Debug::LogException(error);
    }
    OnPlayersUpdated.Raise(updateScores);
}

void GameManager::ValidatePositions()
{
    for (const auto& [pos, player] : _session.Players)
        _session.LearnSeatFrom(*player);
}

void GameManager::RemoveMeFromPlayers()
{
    // Seats are numbered 0 and 1. Looking them up with find avoids creating an empty seat, and the
    // function returns right after the erase because that iterator is no longer valid.
    for (int32_t pos : { 0, 1 }) {
        const auto seat = _session.Players.find(pos);
        if (seat != _session.Players.end() && seat->second->Self()) {
            _session.Players.erase(seat);
            return;
        }
    }
}

void GameManager::MarkPlayersNotReady()
{
    for (auto& [pos, player] : _session.Players)
        player->IsReady = false;
}

void GameManager::ResetPlayerScores()
{
    for (auto& [pos, player] : _session.Players)
        player->Points = 0;
    OnPlayersUpdated.Raise(true);
}

void GameManager::ResetWins()
{
    for (auto& [pos, player] : _session.Players)
        player->ResetWins();
}

void GameManager::RecordRecentlyPlayedPlayer()
{
    try {
        const auto opponent = Opponent();
        // Players are compared by id, because UpdatePlayers replaces the Player objects and a
        // pointer comparison would take the same opponent for a new one.
        if (!opponent || (_lastOpponent && _lastOpponent->Id == opponent->Id))
            return;
        engine::Debug::Log("Different player detected.");
        _lastOpponent = opponent;
        // An exception from this call is caught and logged below, so a failed record does not stop
        // the deal that led here.
        RecordRecentlyPlayed(*opponent);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Exception at RecordRecentlyPlayedPlayer");
        engine::Debug::LogException(error);
    }
}

// ---------------------------------------------------------------- point-gap modifiers

void GameManager::InitPointGapModifiers(const std::vector<PointGapModifier>& modifiers)
{
    _pointGapModifierMap.clear();
    // A repeated id keeps the first modifier.
    for (const auto& modifier : modifiers)
        _pointGapModifierMap.emplace(modifier.Id, modifier);
}

int32_t GameManager::GetMaxMultiplierForPointGapModifier(int32_t id) const
{
    const auto found = _pointGapModifierMap.find(id);
    // An unknown id counts as 1, which leaves a stake unchanged when multiplied.
    return found == _pointGapModifierMap.end() ? 1 : found->second.Max;
}

// Returns false for an unknown id and keeps the modifier already in force; the callers log the
// failure and carry on.
bool GameManager::UsePointGapModifier(int32_t id)
{
    const auto found = _pointGapModifierMap.find(id);
    if (found == _pointGapModifierMap.end())
        return false;
    _session.CurrentPointGapModifier = found->second;
    return true;
}

// ---------------------------------------------------------------- reset

void GameManager::Reset()
{
    // Both flags are cleared before ChangeState, so its listeners already see that no game is
    // running.
    _session.IsGameRunning = false;
    _session.SyncAwaited = false;
    // The player left the table: the turn that the deal's sort step would start is gone.
    _sortAfterDeal.Kill();
    ChangeState(GameState::Unstated);
    StopTurnController();
    ResetWins();
    OnGameReset.Raise();
}

void GameManager::StopTurnController()
{
    if (_turnController)
        _turnController->Reset();
}

// Adds up the values of the given cards and looks for no melds, so the caller must pass deadwood
// alone. An empty list gives 0.
int32_t GameManager::FindDeadwoodSum(const CardIdList& cardIds)
{
    int32_t sum = 0;
    for (int32_t id : cardIds)
        sum += CardData::GetSumFromId(id);
    return sum;
}

// ---------------------------------------------------------------- hand and deal

void GameManager::WhenGameStarted(const GameStart& start)
{
    // The pile of the last hand is discarded; the new one begins with the open card alone.
    _table.Discard.clear();
    _table.Discard.push_back(start.OpenCard);
    // Both seats may pass on the open card, the one to move first. Since seats are 0 and 1, 1 -
    // CurrentPos is the other seat: 0 gives {0, 1} and 1 gives {1, 0}.
    _table.PassablePositions = { start.CurrentPos, 1 - start.CurrentPos };
    _table.IsDiscardEnabled = true;
    _session.CurrentRound = start.Round;
    _table.OpenCard = CardData(start.OpenCard);
    SetCardsInDeck(start.StackSize);
    _table.CurrentPos = start.CurrentPos;
    _table.TurnTaken = false;
    // The turn length is shared by all turn controllers and has to be in place before the first
    // turn of this hand starts.
    TurnController::DefaultTurnSeconds = static_cast<float>(start.TurnSeconds);
    if (!UsePointGapModifier(start.PointGapModifierId))
        engine::Debug::LogError(fmt::format("Point gap modifier id exception, pointGapModifierID = {}", start.PointGapModifierId));
    _table.SetHand(start.Hand);
    _session.IsGameRunning = true;
    if (start.Round == 1)
        FirstRoundStarted();
    // The ending animation of the previous hand may still be running, so it is told to stop before
    // the new hand enters Starting.
    CancelEndingAnimation();
    ChangeState(GameState::Starting);
    CheckTable("the deal");
}

// Round 1 opens a new match, so the multiplier returns to 1 and the scores to 0; later rounds skip
// this and keep both.
void GameManager::FirstRoundStarted()
{
    _session.CurrentPointGapMultiplier = 1;
    ResetPlayerScores();
    RecordRecentlyPlayedPlayer();
}

// May be called more than once while things load. The first call that finds a running game in
// Starting leaves that state, so later calls for the same deal do nothing.
void GameManager::CheckGameReady()
{
    if (!_session.IsGameRunning || _state != GameState::Starting)
        return;
    ChangeState(GameState::StackingDeck);
    OnGameStarted.Raise();
}

void GameManager::OnDeckReady()
{
    // The state is set before listeners are told to deal, because OnDealingCompleted accepts the
    // end of a deal in DealingCards alone.
    ChangeState(GameState::DealingCards);
    OnDealReady.Raise();
}

void GameManager::OnDealingCompleted()
{
    // A sync or a reset during the deal has moved the table on: the turn it set stands.
    if (_state != GameState::DealingCards) {
        engine::Debug::LogWarning(fmt::format("The deal ended in {}: the table has moved on", ToString(_state)));
        return;
    }
    ChangeState(GameState::DealingFinished);
    // A sort still pending from an earlier deal would open a turn of its own, so at most one is
    // kept.
    _sortAfterDeal.Kill();
    _sortAfterDeal = engine::DelayedCall(SortDelayAfterDeal, [this] {
        PlayAutoSortSound();
        SortHand();
        // Whose turn it is gets decided when the delay ends, so the answer fits the table at that
        // moment.
        ChangeState(MyTurn() ? GameState::MyTurn : GameState::EnemyTurn);
    }, true);
}

// ---------------------------------------------------------------- moves

void GameManager::PlayerPassed(const Pass& pass)
{
    // The hand is unchanged by a pass, so the server's count should equal the model's.
    SetServerHand(pass.Hand);
    _table.PassablePositions = pass.Passable;
    // After a pass the pile stays open to the player only while the player's own seat may still
    // pass.
    _table.IsDiscardEnabled = _table.IsPassable(_session.MyPosition);
    if (pass.NextCard)
        _table.NextInStack = *pass.NextCard ^ HashXor;
    // The turn goes to the seat that did not pass, and it is stored before Acted tells anyone.
    _table.CurrentPos = IsMine(pass.Passer) ? _session.OpponentPosition() : _session.MyPosition;
    _table.TurnTaken = false;
    Acted(GameAction::Pass, !IsMine(pass.Passer), std::nullopt);
    CheckTable("a pass");
}

void GameManager::WhenPlayerPassed(int32_t passerPos, const SeatList& passable)
{
    _table.PassablePositions = passable;
    // This form of the message brings no hand. An empty list closes the pile; otherwise its
    // setting is left alone.
    if (_table.PassablePositions.empty())
        _table.IsDiscardEnabled = false;
    _table.CurrentPos = IsMine(passerPos) ? _session.OpponentPosition() : _session.MyPosition;
    _table.TurnTaken = false;
    Acted(GameAction::Pass, !IsMine(passerPos), std::nullopt);
}

void GameManager::OnTakenFromDiscard(Card* card, int32_t cardId)
{
    // The wait flag and Taking come before the request, because Acted rejects a take that is
    // answered while the state is still MyTurn.
    _session.WaitingTakeResponse = true;
    ChangeState(GameState::Taking);
    if (InTutorialMode())
        TutorialManager::Instance()->ActTakeFromDiscard(card);
    else
        SendTakeDiscard(cardId);
}

// Marks the wait only; the card enters the model in PlayerTakeStack, which also clears the flag.
void GameManager::OnTakenFromDeck()
{
    _session.WaitingTakeResponse = true;
}

void GameManager::PlayerTakeDiscard(const TakeDiscard& take)
{
    _session.WaitingTakeResponse = false;
    if (_table.Discard.empty())
        engine::Debug::Log("Discard is empty!");
    else if (_table.Discard.back() == take.Card)
        _table.Discard.pop_back();
    _table.IsDiscardEnabled = true;
    _table.TurnTaken = true;
    if (IsMine(take.Pos)) {
        _table.Cards.emplace_back(take.Card);
        OnCardTakeCompleted.Raise(_table.Cards.back());
    } else {
        OnCardRemovedFromDiscard.Raise();
    }
    // This has to follow the card's arrival in Cards, or the two counts would differ by one.
    SetServerHand(take.Hand);
    Acted(GameAction::TakeDiscard, !IsMine(take.Pos), take.Card);
    CheckTable("a take from the discard pile");
}

void GameManager::PlayerTakeStack(const TakeStack& take)
{
    _session.WaitingTakeResponse = false;
    SetCardsInDeck(take.StockCount);
    _table.IsDiscardEnabled = true;
    _table.TurnTaken = true;
    if (IsMine(take.Pos)) {
        // A draw without a card number still adds a placeholder, so the hand counts 11 cards and
        // the turn rules keep working.
        _table.Cards.emplace_back(take.Card.value_or(UnknownCard));
        // A take the player did not start (the state is not Taking) is one the server made
        // because the player's time ran out: the hand then takes the stock's card itself.
        OnCardTakeCompleted.Raise(_table.Cards.back());
    } else {
        OnCardRemovedFromDeck.Raise();
    }
    SetServerHand(take.Hand);
    // The drawn card is left out of the event, unlike a card taken from the open pile.
    Acted(GameAction::TakeDeck, !IsMine(take.Pos), std::nullopt);
    CheckTable("a take from the stock");
}

void GameManager::PlayerThrown(const Throw& thrown)
{
    SetCardsInDeck(thrown.StockCount);
    _table.CurrentPos = thrown.NextPos;
    _table.IsDiscardEnabled = true;
    _table.PassablePositions = thrown.Passable;
    if (thrown.NextCard)
        _table.NextInStack = *thrown.NextCard ^ HashXor;
    _table.TurnTaken = false;
    // The player's own discard has left the hand model already, unless the server
    // played the turn for the player when its time ran out: that throw is the idle one.
    const bool thrownForIdlePlayer = IsMine(thrown.Pos) && RemoveCardFromHand(thrown.Card);
    // The hand is optional here. It is compared after the removal above, when both sides should be
    // back at the same count.
    if (thrown.Hand)
        SetServerHand(*thrown.Hand);
    _table.Discard.push_back(thrown.Card);
    Acted(thrownForIdlePlayer ? GameAction::ThrowIdle : GameAction::Throw, !IsMine(thrown.Pos), thrown.Card);
    CheckTable("a discard");
    // Comes last so that the throw's own state change is over and NoCardsLeft has the final word.
    if (thrown.Ended)
        NoCardsLeft();
}

// The turn passes once the opponent's card has landed, unless the hand ended (the stock
// ran out, a resync) while it flew.
void GameManager::ThrowCompleted(bool isEnemy)
{
    // The player's own throw needs nothing here, as Acted has already passed the turn. If MyTurn
    // is already set, it is entered again.
    if (isEnemy && (_state == GameState::EnemyThrowing || _state == GameState::MyTurn))
        ChangeState(GameState::MyTurn);
}

// The result matters as much as the removal: for the player's own throw, PlayerThrown takes true
// to mean that the card was still in the hand.
bool GameManager::RemoveCardFromHand(int32_t cardId)
{
    const auto found = std::find_if(_table.Cards.begin(), _table.Cards.end(), [cardId](const CardData& card) { return card.Id() == cardId; });
    if (found == _table.Cards.end())
        return false;
    _table.Cards.erase(found);
    return true;
}

SortingResult GameManager::SortHand()
{
    return _sortingHelper.Sort(_table.Cards, true);
}

void GameManager::FindGroups(const std::vector<CardData>& cards, bool updateDeadwood)
{
    _sortingHelper.FindGroups(cards, updateDeadwood);
}

void GameManager::LogHand() const
{
    std::string text;
    for (const auto& card : _table.Cards)
        text += card.ToString();
    engine::Debug::Log("GameManager Log");
    engine::Debug::Log(text);
}

void GameManager::OnTimerCompleted()
{
    // Running out of time changes no state here; the table moves when the resulting message comes
    // in.
    SendIdle();
    engine::Debug::Log(fmt::format("Idle player is: {}", _table.CurrentPos));
}

// ---------------------------------------------------------------- hand end and resynchronisation

void GameManager::NoCardsLeft()
{
    ChangeState(GameState::NoCardsLeft);
    _session.IsGameRunning = false;
    // This count is provisional, as WhenGameStarted overwrites it with the round number of the
    // next deal.
    ++_session.CurrentRound;
    _session.IsBetweenRounds = true;
    StopTurnController();
    // A stock that runs out has no winner, so a result is made here that carries little more than
    // its end type.
    _session.LastEndingResponse = std::make_shared<EndingResponse>();
    _session.LastEndingResponse->EndType = GameEndType::NoCardsLeft;
    OnGameFinished.Raise(_session.LastEndingResponse);
}

void GameManager::Finish(const EndingRef& response)
{
    // The response must not be null. It keeps its own list of seats, so the ending can still show
    // both players after the session's list is cleared.
    response->Players = _session.Players;
    // A completed response ends the match and settles winner, multiplier and summary; otherwise
    // just this hand is over and the round count moves on.
    if (response->IsCompleted) {
        _session.Winner = _session.FindPlayer(response->WinnerPlId);
        engine::Debug::Log(fmt::format("Game is finished, winner is: {}", response->WinnerPlId));
        _session.IsBetweenRounds = false;
        _session.IsGameRunning = false;
        _session.CurrentPointGapMultiplier = response->PotMultiplier;
        // Without a summary an empty one is stored, so that of an earlier match does not linger.
        _session.WinSummary = response->WinSummaryData.value_or(WinSummaryData {});
        // A winner who is not found at the table counts as not won.
        _session.WonLastGame = _session.Winner && _session.Winner->Self();
        CountPlayedTable();
        MarkPlayersNotReady();
    } else {
        _session.IsBetweenRounds = true;
        ++_session.CurrentRound;
    }
    if (_session.LastEndingResponse && _session.LastEndingResponse->AnimationCancellationTokenSource)
        _session.LastEndingResponse->AnimationCancellationTokenSource.reset();
    _session.LastEndingResponse = response;
    // The new source must exist before ChangeState and OnGameFinished, because listeners that
    // start the ending animation ask for its token.
    _session.LastEndingResponse->AnimationCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
    ChangeState(response->EndType == GameEndType::Leave ? GameState::PostGameOnLeave : GameState::WinnerScreen);
    OnGameFinished.Raise(response);
}

// IsBetweenRounds was settled when the hand ended, and it decides here between waiting for another
// hand and the end of the match.
void GameManager::OnEndingAnimationEnded()
{
    ChangeState(_session.IsBetweenRounds ? GameState::BetweenRounds : GameState::PostGame);
}

void GameManager::ExtraTime(const qb::ExtraTime& extra)
{
    const auto seat = _session.SeatAt(extra.Pos);
    // A seat the session does not know is ignored, so neither the controller nor the listeners
    // hear of it.
    if (!seat)
        return;
    if (_turnController)
        _turnController->ExtraTimeStarted(*seat, extra.Milliseconds);
    OnPlayerExtraTime.Raise(*seat, extra.Milliseconds);
}

void GameManager::CancelBotDelayedCall()
{
    if (!_botCancellationTokenSource)
        return;
    // Cancelling comes before the reset, since holders of the token learn of it through this
    // source.
    _botCancellationTokenSource->Cancel();
    _botCancellationTokenSource.reset();
}

void GameManager::CancelEndingAnimation()
{
    engine::Debug::Log("Trying to cancel ending animation");
    if (!_session.LastEndingResponse || !_session.LastEndingResponse->AnimationCancellationTokenSource)
        return;
    if (_session.LastEndingResponse->AnimationCancellationTokenSource->IsCancellationRequested())
        return;
    engine::Debug::Log("Cancelled token successfully.");
    // The cancelled source is kept, unlike the one for bots, so
    // WasEndingAnimationCancellationRequested can still answer true and a second call stops at the
    // check above.
    _session.LastEndingResponse->AnimationCancellationTokenSource->Cancel();
}

void GameManager::SyncTable(const TableSync& sync)
{
    const TableData& table = sync.Table;
    const auto& hand = sync.Hand;
    UseTable(table);
    // The own seat comes first, because the choice of turn further down compares CurrentPos with
    // it.
    _session.MyPosition = sync.Pos;
    _session.WaitingTakeResponse = false;
    _table.IsDiscardEnabled = !table.IsDiscardLocked;
    if (!UsePointGapModifier(table.PointGapModifierId))
        engine::Debug::LogError(fmt::format("Exception at pointGapModifierId, {}", table.PointGapModifierId));
    UpdatePlayers(table.Players.value_or(std::vector<Player> {}), true);

    if (table.IsActive) {
        SetCardsInDeck(table.StackSize);
        // A snapshot without the next card leaves it unknown: card 0 would be a guess.
        _table.NextInStack = table.NextInStack ? *table.NextInStack ^ HashXor : UnknownCard;
        if (hand)
            _table.SetHand(*hand);
        else
            engine::Debug::LogWarning("Table sync without a hand: the hand model is kept");
        // A snapshot without a pile leaves the current one in place.
        if (table.Discard)
            _table.Discard = *table.Discard;
        _session.IsGameRunning = true;
        _table.CurrentPos = table.CurrentPos;
        _table.PassablePositions = table.PassablePositions.value_or(std::vector<int32_t> {});
        // Has to follow the hand, the pile and CurrentPos, as SeatToMoveHasTaken counts all three.
        _table.TurnTaken = SeatToMoveHasTaken(table);
        GameState next = GameState::EnemyTurn;
        if (_table.CurrentPos == _session.MyPosition)
            next = CardsInHand() == 11 ? GameState::MyThrow : GameState::MyTurn;
        ChangeState(next);
        CheckTable("a sync");
        OnTableSynced.Raise({ .Hand = _table.ServerHand, .Discard = table.Discard.value_or(std::vector<int32_t> {}), .StockCount = table.StackSize });
        return;
    }

    // The game ended while the client was out of step, so the last known result is applied again;
    // without one there is nothing to show.
    _session.IsGameRunning = false;
    if (!_session.LastEndingResponse)
        return;
    try {
        _session.LastEndingResponse->Players = _session.Players;
        if (_session.LastEndingResponse->IsCompleted) {
            _session.Winner = _session.FindPlayer(_session.LastEndingResponse->WinnerPlId);
            engine::Debug::LogWarning(fmt::format("Game was finished, winner is: {}", _session.LastEndingResponse->WinnerPlId));
            _session.IsBetweenRounds = false;
            _session.CurrentPointGapMultiplier = _session.LastEndingResponse->PotMultiplier;
            _session.WinSummary = _session.LastEndingResponse->WinSummaryData.value_or(WinSummaryData {});
            // Unlike in Finish, an unknown winner leaves the earlier value of WonLastGame
            // standing.
            if (_session.Winner)
                _session.WonLastGame = _session.Winner->Self();
            ChangeState(GameState::PostGameAfterSync);
        } else {
            _session.IsBetweenRounds = true;
            ++_session.CurrentRound;
            ChangeState(GameState::BetweenRounds);
        }
        CancelEndingAnimation();
    } catch (const std::exception& error) {
        // An exception is logged and does not leave the function, so the event below is raised
        // even when the result was applied in part.
        engine::Debug::LogError(fmt::format("Exception at SyncTable, not active game. {}", error.what()));
    }
    OnGameFinishedAfterSync.Raise(_session.LastEndingResponse);
}

// The snapshot lists the player's hand only; the opponent holds every card that is in
// neither the stock, the pile nor the player's hand.
bool GameManager::SeatToMoveHasTaken(const TableData& table) const
{
    constexpr int32_t HandAfterTaking = 11;
    if (_table.CurrentPos == _session.MyPosition)
        return CardsInHand() == HandAfterTaking;
    // The opponent's count is what remains of the deck. Of 52 cards with 30 in the stock, 1 in the
    // pile and 10 in our hand, 52 - 30 - 1 - 10 = 11 are left, so the opponent has taken; with 31
    // in the stock it would be 10.
    const int32_t deck = table.HasJokers ? CardData::DeckWithJokers : CardData::DeckWithoutJokers;
    const auto pile = static_cast<int32_t>(_table.Discard.size());
    return deck - table.StackSize - pile - CardsInHand() == HandAfterTaking;
}

void GameManager::GameRestoredAtAuthorize(bool isActive, const EndingRef& response)
{
    // Keeping the result here gives a later SyncTable something to apply if the table turns out to
    // be inactive.
    _session.LastEndingResponse = response;
    _session.RequiresSyncAtStart = true;
    _session.IsGameRunning = isActive;
    OnGameRestoredAtAuthorize.Raise();
}

// ---------------------------------------------------------------- seats filling and emptying

void GameManager::UseTable(const TableData& table)
{
    // Takes over the table's identity and terms but neither seats nor cards, which callers must
    // fill in themselves.
    _session.CurrentTableData = table;
    _session.TableId = table.Id;
    _session.GameCost = table.Cost;
    _session.TargetScore = table.TargetPoints;
}

void GameManager::WhenMatchMakingFound(const TableData& table)
{
    UseTable(table);
    // Round 0 means that no hand has been dealt yet; WhenGameStarted sets the real number.
    _session.CurrentRound = 0;
    UpdatePlayers(table.Players.value_or(std::vector<Player> {}), true);
}

void GameManager::JoinedTable(const TableData& table, const std::vector<Player>&, int32_t myPos)
{
    UseTable(table);
    _session.MyPosition = myPos;
    _session.WaitingTakeResponse = false;
    _session.CurrentRound = 0;
    // The seats come from the table record, not from the unnamed list parameter, and a missing
    // list leaves the table empty.
    UpdatePlayers(table.Players.value_or(std::vector<Player> {}), true);
    ShowTableScreen();
}

void GameManager::PlayerSit(const std::optional<Player>& player)
{
    if (!player) {
        engine::Debug::LogError("PlayerSit called with null player.");
        return;
    }
    try {
        // Assignment replaces whoever held the seat, whereas UpdatePlayers treats a taken seat as
        // an error.
        _session.Players[player->Pos] = std::make_shared<Player>(*player);
        ValidatePositions();
        PlayMatchFoundFeedback();
        OnPlayersUpdated.Raise(true);
    } catch (const std::exception& error) {
        engine::Debug::LogError("Player sit to position");
        engine::Debug::LogException(error);
    }
}

void GameManager::PlayerReady(int32_t playerId)
{
    for (auto& [pos, player] : _session.Players)
        if (player->Id == playerId)
            player->IsReady = true;
    // Raised even if no seated player has this id.
    OnPlayerReady.Raise(playerId);
}

void GameManager::PlayerLeft(int32_t leaverId, const std::vector<Player>& players)
{
    // Listeners are told before the seats are rebuilt, so they can still look up the player who is
    // leaving.
    OnPlayerLeft.Raise(leaverId);
    UpdatePlayers(players, true);
}

void GameManager::PlayerInvited(int32_t playerId)
{
    _setInvitedPlIds.insert(playerId);
    OnInvitedPlayersUpdated.Raise();
}

void GameManager::WhenGameRestored(const std::vector<Player>& players, int64_t stake, int32_t targetScore)
{
    _session.GameCost = stake;
    _session.TargetScore = targetScore;
    _session.CurrentRound = 0;
    _session.Players.clear();
    for (const auto& restored : players) {
        // Name, seat and score alone are carried over; the other fields keep the defaults of
        // Player. If two entries share a seat, the later one stays.
        auto player = std::make_shared<Player>();
        player->Name = restored.Name;
        player->Pos = restored.Pos;
        player->Points = restored.Points;
        _session.LearnSeatFrom(*player);
        _session.Players[player->Pos] = player;
    }
    OnPlayersUpdated.Raise(true);
}

}

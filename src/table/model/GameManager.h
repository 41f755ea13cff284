#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Tween.h"
#include "foundation/MonoSingleton.h"
#include "table/model/CardData.h"
#include "protocol/DeckHash.h"
#include "table/model/EndingResponse.h"
#include "table/model/GameAction.h"
#include "table/model/GameState.h"
#include "table/model/Player.h"
#include "table/model/PointGapModifier.h"
#include "table/model/SortingHelper.h"
#include "table/model/TableData.h"
#include "table/model/TableMessages.h"
#include "table/model/TableSession.h"
#include "table/model/TableState.h"
#include "table/model/TurnController.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qb {

class Card;
class Deck;
class DiscardArea;
class Hand;

// The cards a resync left at the table: the player's hand and the discard pile as the
// server sent them, and the stock's count.
struct SyncedCards {
    CardIdList Hand {};
    std::vector<int32_t> Discard {};
    int32_t StockCount { 0 };
};

// The client's model of the one two-seat table the player sits at: the seats, the
// player's hand as the server last confirmed it, the discard pile, the stock count,
// whose turn it is, and the table's state machine. The server decides everything;
// the model applies its messages and publishes every change as a static event.
class GameManager final : public MonoSingleton<GameManager> {
public:
    using PlayerRef = TableSession::PlayerRef;
    using EndingRef = TableSession::EndingRef;

    static constexpr int32_t DeadwoodLimit = 10;

    static constexpr int32_t HashXor = DeckHash::HashXor;
    // NextInStack when the server has not said which card the stock gives next.
    static constexpr int32_t UnknownCard = TableState::UnknownCard;

    static inline engine::Event<GameState, GameState> OnBeforeStateChanged;
    static inline engine::Event<GameState> OnAfterStateChanged;
    static inline engine::Event<GameAction, bool, std::optional<int32_t>> OnPlayerActed;
    static inline engine::Event<int64_t, bool> OnRoundStarted;
    static inline engine::Event<> OnGameStarted;
    static inline engine::Event<> OnDealReady;
    static inline engine::Event<bool> OnPlayersUpdated;
    static inline engine::Event<> OnGameReset;
    static inline engine::Event<const CardData&> OnCardTakeCompleted;
    static inline engine::Event<> OnCardRemovedFromDeck;
    static inline engine::Event<> OnCardRemovedFromDiscard;
    static inline engine::Event<> DeckUpdated;
    static inline engine::Event<const EndingRef&> OnGameFinished;
    static inline engine::Event<const Player&, int64_t> OnPlayerExtraTime;
    static inline engine::Event<const SyncedCards&> OnTableSynced;
    static inline engine::Event<const EndingRef&> OnGameFinishedAfterSync;
    static inline engine::Event<int32_t, int32_t, const EndingRef&> OnGameFinishedDueLeave;
    static inline engine::Event<int32_t> OnPlayerLeft;
    static inline engine::Event<> OnGameRestoredAtAuthorize;
    static inline engine::Event<int32_t> OnPlayerReady;
    static inline engine::Event<> OnInvitedPlayersUpdated;

    GameManager();
    ~GameManager() override;

    // Scene wiring: the table's hand, stock and pile register themselves as they are made;
    // each reads null once its object is destroyed.
    void SetTurnController(engine::Handle<TurnController> turnController) { _turnController = turnController; }
    TurnController* GetTurnController() const { return _turnController.Get(); }
    void RegisterHand(engine::Handle<qb::Hand> hand) { _hand = hand; }
    void RegisterDeck(engine::Handle<qb::Deck> deck) { _deck = deck; }
    void RegisterDiscardArea(engine::Handle<qb::DiscardArea> discardArea) { _discardArea = discardArea; }
    qb::Hand* Hand() const { return _hand.Get(); }
    qb::Deck* Deck() const { return _deck.Get(); }
    qb::DiscardArea* DiscardArea() const { return _discardArea.Get(); }

    // ---- The match around the cards
    const TableSession& Session() const { return _session; }
    // Replaces parts of the match as a whole, for previews and tests that stage a table; a
    // session that breaks its rules is refused with a logged error.
    void StageSession(const std::function<void(TableSession&)>& edit);
    // Whether the table screen must ask for the table as it opens; asking clears it.
    bool TakeSyncAtStart() { return std::exchange(_session.RequiresSyncAtStart, false); }
    // While the table waits for the server's answer to a sync, it takes none of the
    // player's moves: no take, pass, discard or claim.
    bool AwaitsSync() const { return _session.SyncAwaited; }
    void SetSyncAwaited(bool awaited) { _session.SyncAwaited = awaited; }

    // ---- State machine
    GameState State() const { return _state; }
    // Stores the state without events or timer effects.
    void SetState(GameState state);
    GameState PrevState() const { return _prevState; }
    void ChangeState(GameState newState);

    // ---- Queries
    bool MyTurn() const { return _table.CurrentPos == _session.MyPosition; }
    bool CanThrow() const { return _state == GameState::MyThrow && !AwaitsSync(); }
    bool InPlayingState() const;
    bool InAnimationState() const { return _state == GameState::WinnerScreen || _state == GameState::PostGame; }
    // The table's cards are not ready for the next move: from the hand's start until they
    // have been dealt and the turn handed out, and while the opponent's discard flies to
    // the pile. Only while a table puts cards on the screen.
    bool CardsInMotion() const;
    bool IsFirstRound() const { return _session.CurrentRound == 1; }
    bool CanTakeFromDiscard() const;
    bool CanTakeFromDeck() const;
    bool CanPass() const;
    bool HasJokers() const { return _session.CurrentTableData && _session.CurrentTableData->HasJokers; }
    bool HasOpenCard() const { return _table.OpenCard.has_value(); }
    bool HoldsCard(int32_t cardId) const;
    // A move that does not fit the turn was applied already or comes while the model is
    // behind the server.
    bool FitsTheTurn(GameAction action, int32_t pos) const { return _table.FitsTheTurn(action, pos); }
    bool HandMatchesTheServer() const { return _table.HandMatchesTheServer(); }
    // The rule the table as the model has it breaks, none when it holds together.
    std::optional<std::string> TableBreach() const;
    PlayerRef Me() const { return _session.SeatAt(_session.MyPosition); }
    PlayerRef Opponent() const { return _session.SeatAt(_session.OpponentPosition()); }
    int32_t CurrentPointGap() const;
    int32_t ComputedPointGapMultiplier() const;
    int64_t LeavePenalty() const;
    bool IWonGame() const { return _session.Winner && _session.Winner->Self(); }
    bool IsWaitingForPlayers() const { return _session.Players.size() < 2; }
    bool IsPlayerReady() const;
    bool IsOpponentReady() const;
    bool IsEveryoneReady() const;
    bool InPlayers() const;
    int32_t CardsInHand() const { return static_cast<int32_t>(_table.ServerHand.size()); }
    int32_t GetTopDiscard() const { return _table.Discard.back(); }
    engine::CancellationToken BotCancellationToken();
    engine::CancellationToken EndingAnimationCancellationToken() const;
    bool WasEndingAnimationCancellationRequested() const;

    // ---- The cards and the turn
    const TableState& Table() const { return _table; }
    const std::vector<CardData>& Cards() const { return _table.Cards; }
    const std::vector<int32_t>& Discard() const { return _table.Discard; }
    const SeatList& PassablePositions() const { return _table.PassablePositions; }
    const std::set<int32_t>& SetInvitedPlIds() const { return _setInvitedPlIds; }
    // The player's hand as the server last sent it.
    const CardIdList& ServerHand() const { return _table.ServerHand; }
    void SetServerHand(const CardIdList& hand);
    int32_t CardsInDeck() const { return _table.CardsInDeck; }
    void SetCardsInDeck(int32_t count);
    const std::optional<CardData>& OpenCard() const { return _table.OpenCard; }
    int32_t CurrentPos() const { return _table.CurrentPos; }
    void SetCurrentPos(int32_t pos) { _table.CurrentPos = pos; }
    bool IsDiscardEnabled() const { return _table.IsDiscardEnabled; }
    void SetDiscardEnabled(bool enabled) { _table.IsDiscardEnabled = enabled; }
    int32_t NextInStack() const { return _table.NextInStack; }
    void SetNextInStack(int32_t cardId) { _table.NextInStack = cardId; }

    // ---- Seats
    void UpdatePlayers(const std::vector<Player>& players, bool updateScores);

    // ---- Point-gap modifiers
    void InitPointGapModifiers(const std::vector<PointGapModifier>& modifiers);
    int32_t GetMaxMultiplierForPointGapModifier(int32_t id) const;

    // ---- Reset
    void Reset();
    static int32_t FindDeadwoodSum(const CardIdList& cardIds);

    // ---- Hand and deal
    void WhenGameStarted(const GameStart& start);
    void CheckGameReady();
    void OnDeckReady();
    void OnDealingCompleted();

    // ---- Moves
    void PlayerPassed(const Pass& pass);
    void OnTakenFromDiscard(Card* card, int32_t cardId);
    void OnTakenFromDeck();
    void PlayerTakeDiscard(const TakeDiscard& take);
    void PlayerTakeStack(const TakeStack& take);
    void PlayerThrown(const Throw& thrown);
    void ThrowCompleted(bool isEnemy);
    bool RemoveCardFromHand(int32_t cardId);
    SortingResult SortHand();
    void FindGroups(const std::vector<CardData>& cards, bool updateDeadwood);
    void LogHand() const;

    // ---- Hand end and resynchronisation
    void NoCardsLeft();
    void Finish(const EndingRef& response);
    void OnEndingAnimationEnded();
    void ExtraTime(const qb::ExtraTime& extra);
    void SyncTable(const TableSync& sync);
    void CancelBotDelayedCall();
    void CancelEndingAnimation();
    void GameRestoredAtAuthorize(bool isActive, const EndingRef& response);

    // ---- Seats filling and emptying
    void WhenMatchMakingFound(const TableData& table);
    void JoinedTable(const TableData& table, const std::vector<Player>& players, int32_t myPos);
    void PlayerSit(const std::optional<Player>& player);
    void PlayerReady(int32_t playerId);
    void PlayerLeft(int32_t leaverId, const std::vector<Player>& players);
    void PlayerInvited(int32_t playerId);
    void ResetPlayerInvites() { _setInvitedPlIds.clear(); }
    // Only the seats' names, positions and points are kept.
    void WhenGameRestored(const std::vector<Player>& players, int64_t stake, int32_t targetScore);

    // ---- Tutorial, leaving and post-game
    void StartTutorial();
    void LeaveTutorial();
    void ReturnToLobby();
    void LeaveTable();
    void LeaveTable(const TableLeave& leave);
    void PlayerLeftInGame(int32_t leaverPos, int32_t leaverId, const std::string& leaverName, const EndingRef& response);
    bool CanContinuePlaying() const;
    void OnPostGameAnimationComplete();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ValidatePositions();
    void RemoveMeFromPlayers();
    void MarkPlayersNotReady();
    void ResetPlayerScores();
    void ResetWins();
    void StopTurnController();
    void FirstRoundStarted();
    void RecordRecentlyPlayedPlayer();
    void WhenPlayerPassed(int32_t passerPos, const SeatList& passable);
    void OnTimerCompleted();
    void OnTutorialStepStarted();
    static CardIdList PrepareTutorialHand();
    void UseTable(const TableData& table);
    bool SeatToMoveHasTaken(const TableData& table) const;
    void Acted(GameAction action, bool isEnemy, std::optional<int32_t> extras);
    // Logs the rule the table breaks after a record was applied.
    void CheckTable(std::string_view after) const;
    bool IsMine(int32_t pos) const { return pos == _session.MyPosition; }
    bool UsePointGapModifier(int32_t id);

    // Neighbours of the table model: screens, sounds, analytics and the friends list.
    void ShowTableScreen();
    void ShowTutorialScreen();
    void ShowLobby();
    void OfferNotEnoughChips(int64_t cost);
    void PlayAutoSortSound();
    void PlayMatchFoundFeedback();
    void TrackTutorialBegin();
    void TrackTutorialComplete();
    void RecordRecentlyPlayed(const Player& opponent);
    void CountPlayedTable();
    void SendTakeDiscard(int32_t cardId);
    void SendIdle();
    bool InTutorialMode() const;
    bool IsSelf(int32_t playerId) const;
    int64_t PlayerChips() const;

    engine::Handle<TurnController> _turnController;
    engine::Handle<qb::Hand> _hand;
    engine::Handle<qb::Deck> _deck;
    engine::Handle<qb::DiscardArea> _discardArea;
    TableSession _session;
    std::map<int32_t, PointGapModifier> _pointGapModifierMap;
    std::set<int32_t> _setInvitedPlIds;
    std::shared_ptr<engine::CancellationTokenSource> _botCancellationTokenSource;
    TableState _table;
    PlayerRef _lastOpponent;
    SortingHelper _sortingHelper;
    GameState _state { GameState::Unstated };
    GameState _prevState { GameState::Unstated };
    // Delayed steps on the engine's scheduler: the sort 250 ms of real time after the deal,
    // and the offer of chips 1 s of game time after leaving a table for lack of them.
    static constexpr float SortDelayAfterDeal = 0.25f;
    engine::Tween _sortAfterDeal;
    engine::Tween _notEnoughChipsOffer;
    engine::SubscriptionSet _subscriptions;
};

}

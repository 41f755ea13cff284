#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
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
    using PlayerRef = std::shared_ptr<Player>;
    using EndingRef = std::shared_ptr<EndingResponse>;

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

    // Scene wiring.
    void SetTurnController(TurnController* turnController) { _turnController = turnController; }
    TurnController* GetTurnController() const { return _turnController; }
    qb::Hand* Hand { nullptr };
    qb::Deck* Deck { nullptr };
    qb::DiscardArea* DiscardArea { nullptr };

    // ---- State machine
    GameState State() const { return _state; }
    // Stores the state without events or timer effects.
    void SetState(GameState state);
    GameState PrevState() const { return _prevState; }
    void ChangeState(GameState newState);

    // ---- Queries
    bool MyTurn() const { return _table.CurrentPos == MyPosition; }
    bool CanThrow() const { return _state == GameState::MyThrow; }
    bool InPlayingState() const;
    bool InAnimationState() const { return _state == GameState::WinnerScreen || _state == GameState::PostGame; }
    bool IsFirstRound() const { return CurrentRound == 1; }
    bool CanTakeFromDiscard() const;
    bool CanTakeFromDeck() const;
    bool CanPass() const;
    bool HasJokers() const { return CurrentTableData && CurrentTableData->HasJokers; }
    bool HasOpenCard() const { return _table.OpenCard.has_value(); }
    // A move that does not fit the turn was applied already or comes while the model is
    // behind the server.
    bool FitsTheTurn(GameAction action, int32_t pos) const { return _table.FitsTheTurn(action, pos); }
    bool HandMatchesTheServer() const { return _table.HandMatchesTheServer(); }
    // The rule the table as the model has it breaks, none when it holds together.
    std::optional<std::string> TableBreach() const;
    PlayerRef Me() const { return SeatAt(MyPosition); }
    PlayerRef Opponent() const { return SeatAt(OpponentPosition); }
    int32_t CurrentPointGap() const;
    int32_t ComputedPointGapMultiplier() const;
    int64_t LeavePenalty() const;
    bool IWonGame() const { return Winner && Winner->Self(); }
    bool IsWaitingForPlayers() const { return Players.size() < 2; }
    bool IsPlayerReady() const;
    bool IsOpponentReady() const;
    bool IsEveryoneReady() const;
    bool InPlayers() const;
    int32_t CardsInHand() const { return static_cast<int32_t>(_table.ServerHand.size()); }
    int32_t GetTopDiscard() const { return _table.Discard.back(); }
    CardIdList GetHandClone() const { return _table.ServerHand; }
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
    void ValidatePositions();
    void RemoveMeFromPlayers();
    PlayerRef FindPlayer(int32_t playerId) const;
    void MarkPlayersNotReady();
    void ResetPlayerScores();
    void ResetWins();
    void RecordRecentlyPlayedPlayer();

    // ---- Point-gap modifiers
    void InitPointGapModifiers(const std::vector<PointGapModifier>& modifiers);
    int32_t GetMaxMultiplierForPointGapModifier(int32_t id) const;

    // ---- Reset
    void Reset();
    void StopTurnController();
    void ResetOpenCard() { _table.OpenCard.reset(); }
    static int32_t FindDeadwoodSum(const CardIdList& cardIds);

    // ---- Hand and deal
    void WhenGameStarted(const GameStart& start);
    void FirstRoundStarted();
    void CheckGameReady();
    void OnDeckReady();
    void OnDealingCompleted();

    // ---- Moves
    void PlayerPassed(const Pass& pass);
    void WhenPlayerPassed(int32_t passerPos, const SeatList& passable);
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
    void OnTimerCompleted();

    // ---- Hand end and resynchronisation
    void NoCardsLeft();
    void Finish(const EndingRef& response);
    void OnEndingAnimationEnded();
    void ExtraTime(const qb::ExtraTime& extra);
    void SyncTable(const TableSync& sync);
    void CancelBotDelayedCall();
    void CancelEndingAnimation();
    void ResetLastEndingResponse() { CancelEndingAnimation(); }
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
    static CardIdList PrepareTutorialHand();
    void LeaveTutorial();
    void OnTutorialStepStarted(int32_t step);
    void OnTutorialFinished() { LeaveTutorial(); }
    void ReturnToLobby();
    void LeaveTable();
    void LeaveTable(const TableLeave& leave);
    void PlayerLeftInGame(int32_t leaverPos, int32_t leaverId, const std::string& leaverName, const EndingRef& response);
    bool CanContinuePlaying() const;
    void OnPostGameAnimationComplete();

    // ---- Data
    bool IsGameRunning { false };
    std::map<int32_t, PlayerRef> Players;
    int32_t TargetScore { 0 };
    bool IsBetweenRounds { false };
    int32_t CurrentRound { 0 };
    int64_t GameCost { 0 };
    int32_t MyPosition { 0 };
    int32_t OpponentPosition { 0 };
    int32_t TableId { 0 };
    PlayerRef Winner;
    WinSummaryData WinSummary;
    bool PassReceivedWhileStarting { false };
    EndingRef LastEndingResponse;
    std::optional<PointGapModifier> CurrentPointGapModifier;
    int32_t CurrentPointGapMultiplier { 1 };
    bool LeftTableEndedGame { false };
    bool LeftTableNotEnoughChips { false };
    bool WaitingTakeResponse { false };
    bool WonLastGame { false };
    bool RequiresSyncAtStart { false };
    std::optional<TableData> CurrentTableData;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PlayerRef SeatAt(int32_t pos) const;
    void UseTable(const TableData& table);
    bool SeatToMoveHasTaken(const TableData& table) const;
    void Acted(GameAction action, bool isEnemy, std::optional<int32_t> extras);
    // Logs the rule the table breaks after a record was applied.
    void CheckTable(std::string_view after) const;
    bool IsMine(int32_t pos) const { return pos == MyPosition; }
    bool UsePointGapModifier(int32_t id);
    std::map<int32_t, PlayerRef> CopyOfSeats() const { return Players; }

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

    TurnController* _turnController { nullptr };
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

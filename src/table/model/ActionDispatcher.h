#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "foundation/StaticInstance.h"
#include "net/GiftMessages.h"
#include "table/model/GameAction.h"
#include "table/model/Player.h"
#include "table/model/TableMessages.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// Turns the game ("g_") and table ("tb_") messages into calls on the table model and
// into events. It sits with the table model rather than in the network layer because
// it calls GameManager directly; the network layer only hands it the parsed messages.
//
// Messages that change the table are applied strictly in the order they arrived: a
// message whose "__d" delay is still running holds back every later table message, and
// everything still waiting is dropped when the player leaves the table. Moves that reach
// the table while its cards are being dealt, or while the opponent's discard still flies,
// wait until the cards have settled, so the cards on the screen take the moves one after
// another, as the model does.
class ActionDispatcher final : public StaticInstance<ActionDispatcher> {
public:
    static inline engine::Event<const std::vector<Player>&, bool> WhenPlayersUpdated;
    static inline engine::Event<> WhenGameIsStarting;
    static inline engine::Event<const GameStart&> WhenGameStarted;
    static inline engine::Event<int32_t, const SeatList&> WhenPlayerPassed;
    static inline engine::Event<int32_t> WhenTableResumeFailed;

    // The table's social messages, for the chat, gift and game-request managers.
    // WhenGameRequested carries the whole "tb_5" push, for the game-request screen.
    static inline engine::Event<int32_t, const std::string&, const std::string&> WhenPlayerChat;
    static inline engine::Event<int32_t, int32_t> WhenPlayerEmoji;
    static inline engine::Event<const GiftSent&> WhenGiftSent;
    static inline engine::Event<const nlohmann::json&> WhenGameRequested;

    void OnReadMessage(const nlohmann::json& message);

    size_t PendingCount() const { return _pending.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pending {
        std::string code;
        double due { 0 };
        bool realTime { true };
        std::optional<engine::CancellationToken> token;
        const char* cancelledWarning { nullptr };
        std::function<void()> apply;
    };

    void Enqueue(std::string code, double delaySeconds, bool realTime, std::function<void()> apply);
    void EnqueueCancellable(std::string code, double delaySeconds, const char* cancelledWarning, std::function<void()> apply);
    void Pump();
    // Whether the message at the head waits for the table's cards to settle.
    bool WaitsForTheCards(const std::string& code);
    void DropPending();

    // Refuses what the table cannot use and asks the server for the table as it stands.
    void Refuse(const nlohmann::json& message, std::string_view reason);
    void RequestSync();
    void SyncAfterUnreadable();

    // A move that does not fit the model's turn and repeats one already applied in this
    // hand is dropped; any other move that does not fit is applied, as the table has it,
    // and the table is asked for once.
    bool AdmitMove(const nlohmann::json& message, GameAction action, int32_t pos);
    // A take that gives the player a card the hand holds already is older than the table
    // the model has (a reply that came after a sync): it is refused and the table asked for.
    bool RefuseTakeOfAHeldCard(std::string_view code, int32_t pos, std::optional<int32_t> card);
    void RequestSyncOnce(std::string_view reason);
    // Asking for the table holds the player's moves until its answer is applied, or until
    // the server has been silent as long as the connection waits for any awaited reply,
    // when the table plays on as it has it.
    void HoldMovesForTheSync();
    void ReleaseMoves();
    void CheckSyncPatience();
    // A hand that differs from the server's or a table that breaks its rules asks for the table once.
    void CheckTheTable();

    void DispatchGameStart(const nlohmann::json& message);
    void DispatchGamePass(const nlohmann::json& message);
    void DispatchGameTakeDiscard(const nlohmann::json& message);
    void DispatchGameTakeStack(const nlohmann::json& message);
    void DispatchGameThrow(const nlohmann::json& message);
    void DispatchGameFinished(const nlohmann::json& message);
    void DispatchGameFinishedOnLeave(const nlohmann::json& message);
    void HandleGameStreak(const nlohmann::json& message);
    void HandleExtraTime(const nlohmann::json& message);
    void DispatchGameSyncTable(const nlohmann::json& message);
    void HandleTableResume(const nlohmann::json& message);
    void DispatchTableLeave(const nlohmann::json& message);
    void HandleTableGift(const nlohmann::json& message);
    void HandleGameRequest(const nlohmann::json& message);
    void DispatchTableChat(const nlohmann::json& message);
    void DispatchTableEmoji(const nlohmann::json& message);
    void HandlePlayerLeft(const nlohmann::json& message);
    void HandlePlayerInvite(const nlohmann::json& message);
    void HandlePlayerSit(const nlohmann::json& message);

    void ReadEnding(const nlohmann::json& message, bool onLeave);

    // Services around the table.
    void ShowToast(const std::string& text);
    void SendSyncRequest();
    void SetWinStreak(int32_t streak);
    // Game requests are shown only when the player allows them and no table is open.
    bool GameRequestsWelcome() const;

    std::deque<Pending> _pending;
    std::vector<nlohmann::json> _appliedMoves;
    bool _pumping { false };
    std::optional<double> _syncAskedAt;
    static constexpr double UnreadableSyncInterval = 1.0;
    // A deal takes about two seconds and a discard's flight less than one; cards that move
    // for longer than this have stalled, and the server's moves are applied as they come.
    static constexpr double LongestCardsWait = 10.0;
    std::optional<double> _cardsWaitSince;
    std::optional<double> _lastUnreadableSync;
    engine::SubscriptionSet _subscriptions;
};

}

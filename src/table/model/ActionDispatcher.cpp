/*
 * Turns the server's table messages into changes of the table model, in the order they arrived. A
 * message is looked up by its code and read at once; most then become a queue entry with a due
 * time and a closure, while chat, gifts and similar news are raised directly. The queue is pumped
 * on each enqueue and each update, and its front entry holds back all behind it until it is due
 * and, for card moves, until the cards rest. When a message cannot be read or the model disagrees
 * with the server, a full table sync is requested, and the player's moves are held until it is
 * applied, refused or given up.
 */
#include "table/model/ActionDispatcher.h"

#include "engine/Debug.h"
#include "engine/FramePacer.h"
#include "engine/Time.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "net/NetworkManager.h"
#include "protocol/NetworkSettings.h"
#include "protocol/ServerCommands.h"
#include "table/model/EndingResponse.h"
#include "table/model/GameManager.h"
#include "table/model/RecordReads.h"
#include "table/model/TableData.h"
#include "table/model/TableMessages.h"
#include "table/model/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace qb {

using nlohmann::json;

namespace {

// Seconds between the starting event and the deal of round 1; later rounds use 0.
constexpr double FirstRoundStartDelay = 2.0;

// The messages that move the table; a sync ("g_12") that cannot be read asks for nothing.
bool ChangesTheTable(std::string_view code)
{
    static constexpr std::string_view Codes[] { ServerCommands::GameStart, ServerCommands::GamePass,
        ServerCommands::GameTakeDiscard, ServerCommands::GameTakeStack, ServerCommands::GameThrow,
        ServerCommands::GameFinish, ServerCommands::GameFinishOnLeave, ServerCommands::TablePlayerLeft,
        ServerCommands::TablePlayerSit };
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}

GameManager* Game()
{
    return GameManager::Instance();
}

// The moves and snapshots that change the cards on the table.
bool MovesTheCards(std::string_view code)
{
    // Pump compares these constants with the codes the handlers queue as literals, such as "g_3".
    // The two must stay equal, or a move would no longer wait for moving cards.
    static constexpr std::string_view Codes[] { ServerCommands::GamePass, ServerCommands::GameTakeDiscard,
        ServerCommands::GameTakeStack, ServerCommands::GameThrow, ServerCommands::GameFinish,
        ServerCommands::GameFinishOnLeave, ServerCommands::GameSyncTable };
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}

}

void ActionDispatcher::OnEnable()
{
    _subscriptions += NetworkManager::OnReadMessage.Subscribe([this](const json& message) { OnReadMessage(message); });
    // A reset empties the queue without applying it, so moves of the table just left cannot reach
    // the next one, and it ends a hold whose sync may never be applied.
    _subscriptions += GameManager::OnGameReset.Subscribe([this] {
        DropPending();
        ReleaseMoves();
    });
    _subscriptions += NetworkManager::OnUnreadableMessage.Subscribe([this] { SyncAfterUnreadable(); });
}

void ActionDispatcher::OnDisable()
{
    _subscriptions.Reset();
}

// Enqueue pumps too, so this call serves entries that were not yet due or were waiting for the
// cards, and ends a sync hold that has lasted too long.
void ActionDispatcher::Update()
{
    CheckSyncPatience();
    Pump();
}

// ---------------------------------------------------------------- ordering

void ActionDispatcher::Enqueue(std::string code, double delaySeconds, bool realTime, std::function<void()> apply)
{
    // The due time belongs to the clock chosen here, and realTime is stored so that Pump compares
    // it with the same one. A negative delay counts as 0. At 10.0 with a delay of 1.5 the entry
    // falls due at 11.5.
    const double now = realTime ? engine::Time::RealTime() : engine::Time::GameTime();
    _pending.push_back({ std::move(code), now + std::max(0.0, delaySeconds), realTime, std::nullopt, nullptr, std::move(apply) });
    // With nothing ahead of it and no delay, an entry is usually applied before Enqueue returns.
    Pump();
}

// Queues a move on the game clock, which follows the time scale, and ties it to the token current
// at this moment. If that token is cancelled before the entry reaches the front and is applied,
// Pump drops it with the given warning. Without a game there is no token and the entry cannot be
// cancelled.
void ActionDispatcher::EnqueueCancellable(std::string code, double delaySeconds, const char* cancelledWarning, std::function<void()> apply)
{
    const double now = engine::Time::GameTime();
    auto* game = Game();
    _pending.push_back({ std::move(code), now + std::max(0.0, delaySeconds), false,
        game ? std::optional(game->BotCancellationToken()) : std::nullopt, cancelledWarning, std::move(apply) });
    Pump();
}

void ActionDispatcher::Pump()
{
    // Applying an entry can enqueue another, which calls Pump again. The inner call returns here
    // and the outer loop takes the new entry in its turn, so no entry is applied in the middle of
    // another.
    if (_pumping)
        return;
    _pumping = true;
    // Only the front entry is looked at, which keeps the order of arrival. If a pass due at 12.0
    // stands before a leave due at 10.0, the leave is applied after the pass, at 12.0 or later.
    while (!_pending.empty()) {
        Pending& head = _pending.front();
        // Tested before the due time, so a cancelled entry at the front does not hold up the queue
        // for the rest of its delay.
        if (head.token && head.token->IsCancellationRequested()) {
            engine::Debug::LogWarning(head.cancelledWarning);
            _pending.pop_front();
            continue;
        }
        const double now = head.realTime ? engine::Time::RealTime() : engine::Time::GameTime();
        // Frame requests are in real seconds, so game time is divided by the scale: 1 s left at
        // scale 0.5 asks for a frame in 2 s. At scale 0 the game clock stands still, so no frame
        // is asked for and nothing is divided by zero.
        if (now < head.due) {
            // An idle frame loop sleeps; it must wake when the message falls due.
            if (head.realTime)
                engine::FramePacer::RequestFrameIn(head.due - now);
            else if (engine::Time::TimeScale() > 0)
                engine::FramePacer::RequestFrameIn((head.due - now) / engine::Time::TimeScale());
            break;
        }
        // Reached only by a due entry, so its own delay does not count towards the longest wait
        // for the cards.
        if (WaitsForTheCards(head.code))
            break;
        // The entry leaves the queue before it runs. Its closure may cause a reset that clears
        // _pending, which would otherwise destroy the function while it executes; head must not be
        // used after the pop.
        Pending ready = std::move(head);
        _pending.pop_front();
        // An entry that fails is logged and the loop goes on. The catch also lets the code reach
        // the line that clears _pumping; left set, it would stop the queue for good.
        try {
            ready.apply();
        } catch (const std::exception& error) {
            engine::Debug::LogException(error, fmt::format("Exception while applying \"{}\"", ready.code));
        }
    }
    _pumping = false;
}

// Returns true while the entry must stay in the queue. The wait starts when a due card move first
// meets moving cards, and is cleared only when a check finds the cards at rest or no game. After a
// timeout it therefore stays set, and further moves during the same motion pass without a new
// wait.
bool ActionDispatcher::WaitsForTheCards(const std::string& code)
{
    auto* game = Game();
    if (!game || !game->CardsInMotion()) {
        _cardsWaitSince.reset();
        return false;
    }
    if (!MovesTheCards(code))
        return false;
    const double now = engine::Time::RealTime();
    if (!_cardsWaitSince)
        _cardsWaitSince = now;
    if (now - *_cardsWaitSince <= LongestCardsWait)
        return true;
    engine::Debug::LogWarning(fmt::format("The table's cards have moved for {} s: \"{}\" is applied while they move", LongestCardsWait, code));
    return false;
}

void ActionDispatcher::DropPending()
{
    if (_pending.empty())
        return;
    engine::Debug::LogWarning(fmt::format("Dropped {} table messages still waiting: the player left the table", _pending.size()));
    _pending.clear();
}

void ActionDispatcher::Refuse(const json& message, std::string_view reason)
{
    engine::Debug::LogError(fmt::format("Refused {}: {}", message.dump(), reason));
    // A refused sync asks again, but no faster than a server that keeps sending it can loop.
    if (JsonExtensions::GetString(message, "_c", "") == ServerCommands::GameSyncTable)
        SyncAfterUnreadable();
    else
        RequestSync();
}

// Any message may have been the table's when it cannot be read; while a table is open,
// ask for the table as it stands, at most once a second.
void ActionDispatcher::SyncAfterUnreadable()
{
    auto* game = Game();
    if (!game || game->State() == GameState::Unstated)
        return;
    const double now = engine::Time::RealTime();
    // The first request always passes, since no time is stored yet. Syncs requested by other paths
    // neither check this time nor update it.
    if (_lastUnreadableSync && now - *_lastUnreadableSync < UnreadableSyncInterval)
        return;
    _lastUnreadableSync = now;
    RequestSync();
}

// Decides whether a move is applied, and returns false without a game, so callers may use Game()
// unchecked after a true. A move that does not fit the turn is ignored if the same message was
// applied before; otherwise a sync is requested and the move is still applied.
bool ActionDispatcher::AdmitMove(const json& message, GameAction action, int32_t pos)
{
    auto* game = Game();
    if (!game)
        return false;
    if (!game->FitsTheTurn(action, pos)) {
        const std::string code = JsonExtensions::GetString(message, "_c");
        // The whole message is compared, and only once the turn has failed to fit. Two equal
        // messages can both be valid moves in one round, so equality alone does not prove a
        // repeat.
        if (std::find(_appliedMoves.begin(), _appliedMoves.end(), message) != _appliedMoves.end()) {
            engine::Debug::LogWarning(fmt::format("Ignored a repeated \"{}\": the move is applied already", code));
            return false;
        }
        RequestSyncOnce(fmt::format("\"{}\" of seat {} does not fit the turn", code, pos));
    }
    _appliedMoves.push_back(message);
    return true;
}

void ActionDispatcher::CheckTheTable()
{
    auto* game = Game();
    if (!game)
        return;
    // The table's other rules are tested only when the hand matches, so one check gives at most
    // one reason for a sync.
    if (!game->HandMatchesTheServer())
        RequestSyncOnce("the hand differs from the server's");
    else if (auto breach = game->TableBreach())
        RequestSyncOnce(*breach);
}

bool ActionDispatcher::RefuseTakeOfAHeldCard(std::string_view code, int32_t pos, std::optional<int32_t> card)
{
    auto* game = Game();
    // Only the player's own takes with a known card are tested. game is not checked for null here,
    // so AdmitMove must have returned true first.
    if (!card || pos != game->Session().MyPosition || !game->HoldsCard(*card))
        return false;
    engine::Debug::LogError(fmt::format("\"{}\" gives the player card {}, which the hand holds already: the take is not applied", code, *card));
    RequestSyncOnce(fmt::format("\"{}\" repeats a take of card {}", code, *card));
    return true;
}

void ActionDispatcher::RequestSyncOnce(std::string_view reason)
{
    engine::Debug::LogWarning(fmt::format("The table is behind the server: {}", reason));
    // A stored time means a request is still open, and its answer will cover this difference too.
    // The warning above is logged either way.
    if (_syncAskedAt)
        return;
    RequestSync();
}

void ActionDispatcher::RequestSync()
{
    auto* tutorial = TutorialManager::Instance();
    // In the tutorial nothing is sent, and the moves are not held either, since no answer would
    // come to release them.
    if (tutorial && tutorial->InTutorialMode())
        return;
    // The hold comes before the send, so an answer handled during the send could still release it.
    HoldMovesForTheSync();
    SendSyncRequest();
}

void ActionDispatcher::HoldMovesForTheSync()
{
    // Each new request restarts the patience. This time and the game's flag are set together here
    // and cleared together in ReleaseMoves.
    _syncAskedAt = engine::Time::RealTime();
    if (auto* game = Game())
        game->SetSyncAwaited(true);
}

void ActionDispatcher::ReleaseMoves()
{
    _syncAskedAt.reset();
    if (auto* game = Game())
        game->SetSyncAwaited(false);
}

// A sync whose answer never comes must not keep the player's hands off the table.
void ActionDispatcher::CheckSyncPatience()
{
    const double patience = NetworkSettings::Current().replyTimeoutSeconds;
    // With a patience of 10 s and a request at 100 s, the moves are released at the first update
    // from 110 s on. Only the hold ends: a sync that comes later is still queued and applied.
    if (!_syncAskedAt || engine::Time::RealTime() - *_syncAskedAt < patience)
        return;
    engine::Debug::LogWarning(fmt::format("No table sync came within {} s: the table takes the player's moves again", patience));
    ReleaseMoves();
}

// ---------------------------------------------------------------- dispatch

void ActionDispatcher::OnReadMessage(const json& message)
{
    using Handler = void (ActionDispatcher::*)(const json&);
    static const std::map<std::string, Handler, std::less<>> handlers {
        { std::string(ServerCommands::GameStart), &ActionDispatcher::DispatchGameStart },
        { std::string(ServerCommands::GamePass), &ActionDispatcher::DispatchGamePass },
        { std::string(ServerCommands::GameTakeDiscard), &ActionDispatcher::DispatchGameTakeDiscard },
        { std::string(ServerCommands::GameTakeStack), &ActionDispatcher::DispatchGameTakeStack },
        { std::string(ServerCommands::GameThrow), &ActionDispatcher::DispatchGameThrow },
        { std::string(ServerCommands::GameFinish), &ActionDispatcher::DispatchGameFinished },
        { std::string(ServerCommands::GameStreak), &ActionDispatcher::HandleGameStreak },
        { std::string(ServerCommands::GameExtraTime), &ActionDispatcher::HandleExtraTime },
        { std::string(ServerCommands::GameSyncTable), &ActionDispatcher::DispatchGameSyncTable },
        { std::string(ServerCommands::GameFinishOnLeave), &ActionDispatcher::DispatchGameFinishedOnLeave },
        { std::string(ServerCommands::TableResumeGame), &ActionDispatcher::HandleTableResume },
        { std::string(ServerCommands::TableLeave), &ActionDispatcher::DispatchTableLeave },
        { std::string(ServerCommands::TableGift), &ActionDispatcher::HandleTableGift },
        { std::string(ServerCommands::TableGameRequest), &ActionDispatcher::HandleGameRequest },
        { std::string(ServerCommands::TableChat), &ActionDispatcher::DispatchTableChat },
        { std::string(ServerCommands::TableEmoji), &ActionDispatcher::DispatchTableEmoji },
        { std::string(ServerCommands::TablePlayerLeft), &ActionDispatcher::HandlePlayerLeft },
        { std::string(ServerCommands::TableInvitePlayer), &ActionDispatcher::HandlePlayerInvite },
        { std::string(ServerCommands::TablePlayerSit), &ActionDispatcher::HandlePlayerSit },
    };
    const auto code = JsonExtensions::GetString(message, "_c");
    const auto found = handlers.find(code);
    // A code without a handler is left alone, with no log and no sync.
    if (found == handlers.end())
        return;
    // Handlers read their message before queueing it, so reading errors arrive here. Errors thrown
    // while an entry is applied are caught in Pump, even when it runs within this call.
    try {
        (this->*found->second)(message);
    } catch (const BadGameInput& error) {
        Refuse(message, error.what());
    } catch (const RecordError& error) {
        // A record refused a value: even a sync is asked for again, at most once a second.
        engine::Debug::LogException(error, fmt::format("Unreadable \"{}\" message", code));
        if (ChangesTheTable(code))
            RequestSync();
        else if (code == ServerCommands::GameSyncTable)
            SyncAfterUnreadable();
    } catch (const std::exception& error) {
        // Every table message that cannot be read leaves the table behind the server.
        engine::Debug::LogException(error, fmt::format("Unreadable \"{}\" message", code));
        if (ChangesTheTable(code))
            RequestSync();
    }
}

void ActionDispatcher::DispatchGameStart(const json& message)
{
    const auto start = GameStart::FromJson(message);
    // The players are queued ahead of the start, so listeners know the seats before the round
    // begins. In round 1 the second entry waits 2 s: a start received at 50.0 is raised at 52.0,
    // and a pass that arrives at 51.0 stays behind it.
    Enqueue("g_1", 0, true, [players = start.Players] {
        WhenPlayersUpdated.Raise(players, true);
        WhenGameIsStarting.Raise();
    });
    Enqueue("g_1", start.Round == 1 ? FirstRoundStartDelay : 0, true, [start, this] {
        // A move in the new round may equal one from the last. Clearing the list keeps it from
        // being taken for a repeat.
        _appliedMoves.clear();
        ReleaseMoves();
        WhenGameStarted.Raise(start);
    });
}

void ActionDispatcher::DispatchGamePass(const json& message)
{
    const auto pass = Pass::FromJson(message);
    // The closure copies the message, because the reference ends with this call and AdmitMove
    // needs the full text later. Passes run on the real clock and carry no cancellation token,
    // unlike takes and discards.
    Enqueue("g_3", JsonExtensions::GetDelay(message), true, [=, this] {
        if (!AdmitMove(message, GameAction::Pass, pass.Passer))
            return;
        Game()->PlayerPassed(pass);
        CheckTheTable();
    });
}

void ActionDispatcher::DispatchGameTakeDiscard(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        engine::Debug::LogError(fmt::format("Invalid take discard response, result = {}", Helpers::GetResult(message)));
        engine::Debug::Log(message.dump());
        RequestSync();
        return;
    }
    const double delay = JsonExtensions::GetDelay(message);
    const auto take = TakeDiscard::FromJson(message);
    EnqueueCancellable("g_4", delay, "OperationCanceledException at takeDiscard", [=, this] {
        // The order of the two tests matters: AdmitMove rules out a missing game, which the second
        // test and the lines below rely on.
        if (!AdmitMove(message, GameAction::TakeDiscard, take.Pos) || RefuseTakeOfAHeldCard("g_4", take.Pos, take.Card))
            return;
        Game()->PlayerTakeDiscard(take);
        CheckTheTable();
    });
}

void ActionDispatcher::DispatchGameTakeStack(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        // The card may already be face up in the player's hand: only a sync puts it back.
        engine::Debug::LogError(fmt::format("Refused stock take, result = {}", Helpers::GetResult(message)));
        RequestSync();
        return;
    }
    const double delay = JsonExtensions::GetDelay(message);
    const auto take = TakeStack::FromJson(message);
    EnqueueCancellable("g_5", delay, "OperationCancelledException at TakeStack", [=, this] {
        if (!AdmitMove(message, GameAction::TakeDeck, take.Pos) || RefuseTakeOfAHeldCard("g_5", take.Pos, take.Card))
            return;
        auto* game = Game();
        // Read before the take is applied, since the server's count is the one after it. With 31
        // cards in the stock, 30 are expected; a message saying 29 leads to a sync.
        const int32_t expected = game->CardsInDeck() - 1;
        game->PlayerTakeStack(take);
        if (take.StockCount != expected)
            RequestSyncOnce(fmt::format("the stock holds {} cards after a take, not {}", take.StockCount, expected));
        CheckTheTable();
    });
}

void ActionDispatcher::DispatchGameThrow(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        // The thrown card has already left the hand: only a sync puts it back.
        engine::Debug::LogError("Faieled throw");
        RequestSync();
        return;
    }
    const double delay = JsonExtensions::GetDelay(message);
    const auto thrown = Throw::FromJson(message);
    EnqueueCancellable("g_6", delay, "OperationCancelledException at bot throw!", [=, this] {
        if (!AdmitMove(message, GameAction::Throw, thrown.Pos))
            return;
        auto* game = Game();
        // A discard takes nothing from the stock, so the server's count must equal the present
        // one.
        const int32_t expected = game->CardsInDeck();
        game->PlayerThrown(thrown);
        if (thrown.StockCount != expected)
            RequestSyncOnce(fmt::format("the stock holds {} cards after a discard, not {}", thrown.StockCount, expected));
        CheckTheTable();
    });
}

namespace {

void CheckGroups(const std::vector<CardGroup>& groups, std::string_view key)
{
    for (const auto& group : groups)
        for (int32_t cardId : group.Cards)
            TableChecks::Card(cardId, key);
}

// The results of these checks are not used, so a bad seat or card can be turned down only by an
// exception, which ReadEnding catches.
void CheckEnding(const EndingResponse& response)
{
    TableChecks::Seat(response.Pos, "pos");
    CheckGroups(response.Groups, "groups");
    CheckGroups(response.OpponentGroups, "opponent_groups");
    for (int cardId : response.Deadwood)
        TableChecks::Card(cardId, "deadwood");
    for (int cardId : response.OpponentDeadwood)
        TableChecks::Card(cardId, "opponent_deadwood");
}

}

void ActionDispatcher::DispatchGameFinished(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        ShowToast("Couldn't finish hand. E = " + JsonExtensions::GetString(message, "err_code", "-1"));
        RequestSync();
        return;
    }
    ReadEnding(message, false);
}

void ActionDispatcher::DispatchGameFinishedOnLeave(const json& message)
{
    // Unlike the normal finish, this message is read without testing its result first.
    ReadEnding(message, true);
}

// Reads and checks an ending in full before queueing anything, so a bad one leaves no half-applied
// finish. Errors are caught here and do not reach OnReadMessage, which would request a sync a
// second time.
void ActionDispatcher::ReadEnding(const json& message, bool onLeave)
{
    std::optional<EndingResponse::Reading> reading;
    try {
        reading = onLeave ? EndingResponse::FromGameFinishedOnLeaveJson(message) : EndingResponse::FromGameFinishedJson(message);
        // The seat and card checks apply to a played-out hand only; the player list is checked for
        // both kinds of ending.
        if (!onLeave)
            CheckEnding(reading->response);
        if (reading->players)
            TableChecks::PlayerSeats(*reading->players, "ps");
    } catch (const std::exception& error) {
        // The hand is over on the server; only the table as it stands can tell how.
        engine::Debug::LogError("Exception at DispatchGameFinished");
        engine::Debug::LogError(error.what());
        RequestSync();
        return;
    }
    const std::string code = onLeave ? "g_13" : "g_8";
    // Queued before the result, so the players are up to date when Finish runs. Both entries carry
    // the ending's code and so wait for moving cards.
    if (reading->players)
        Enqueue(code, 0, true, [players = *reading->players] { WhenPlayersUpdated.Raise(players, false); });
    auto response = std::make_shared<EndingResponse>(std::move(reading->response));
    Enqueue(code, JsonExtensions::GetDelay(message), true, [response] {
        if (auto* game = Game())
            game->Finish(response);
    });
}

void ActionDispatcher::HandleGameStreak(const json& message)
{
    // Without the field the current streak is kept.
    if (message.contains("streak"))
        SetWinStreak(JsonExtensions::GetInt(message, "streak"));
}

void ActionDispatcher::HandleExtraTime(const json& message)
{
    // The capture reads the message now, not when the entry is applied, so a bad one fails in
    // OnReadMessage under its own code.
    Enqueue("g_11", 0, true, [extra = ExtraTime::FromJson(message)] {
        if (auto* game = Game())
            game->ExtraTime(extra);
    });
}

// The player's moves wait until the sync is applied in its turn among the table's
// messages; a refused sync lets them go at once.
void ActionDispatcher::DispatchGameSyncTable(const json& message)
{
    if (!Helpers::IsSuccess(message) || !message.contains("table")) {
        ReleaseMoves();
        return;
    }
    // Called on receipt rather than in the queued entry, which may have to wait behind delayed
    // moves.
    if (auto* game = Game())
        game->CancelBotDelayedCall();
    Enqueue("g_12", 0, true, [sync = TableSync::FromJson(message), this] {
        // Released first, so an exception in SyncTable cannot leave the moves held, and a new
        // request made during it keeps its own hold.
        ReleaseMoves();
        if (auto* game = Game())
            game->SyncTable(sync);
    });
}

void ActionDispatcher::DispatchTableLeave(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        // A refused leave still takes the player off the table, through the overload that has no
        // leave data.
        Enqueue("tb_2", 0, true, [] {
            if (auto* game = Game())
                game->LeaveTable();
        });
        return;
    }
    Enqueue("tb_2", 0, true, [leave = TableLeave::FromJson(message)] {
        if (auto* game = Game())
            game->LeaveTable(leave);
    });
}

void ActionDispatcher::HandlePlayerLeft(const json& message)
{
    Enqueue("tb_10", 0, true, [left = PlayerLeft::FromJson(message)] {
        if (auto* game = Game())
            game->PlayerLeft(left.LeaverId, left.Players);
    });
}

void ActionDispatcher::HandlePlayerSit(const json& message)
{
    if (!message.contains("player"))
        return;
    Player player = Player::FromJson(message.at("player"));
    // Checked before queueing, so an error thrown for a bad seat reaches OnReadMessage, which then
    // requests a sync.
    TableChecks::Seat(player.Pos, "player.pos");
    Enqueue("tb_12", JsonExtensions::GetDelay(message), true, [player] {
        if (auto* game = Game())
            game->PlayerSit(player);
    });
}

void ActionDispatcher::HandleTableResume(const json& message)
{
    // Only a failed resume is reported; a success raises nothing here.
    if (!Helpers::IsSuccess(message))
        WhenTableResumeFailed.Raise(Helpers::GetResult(message));
}

// ---------------------------------------------------------------- social messages
// The chat, emoji, gift, invitation and game-request managers hear the table here.

void ActionDispatcher::HandleTableGift(const json& message)
{
    // Raised at once, without the queue, so social news can overtake table moves that are still
    // waiting.
    if (Helpers::IsSuccess(message))
        WhenGiftSent.Raise(GiftSent::FromJson(message));
}

void ActionDispatcher::HandleGameRequest(const json& message)
{
    if (GameRequestsWelcome())
        WhenGameRequested.Raise(message);
}

void ActionDispatcher::DispatchTableChat(const json& message)
{
    if (!Helpers::IsSuccess(message))
        return;
    const auto text = JsonExtensions::GetString(message, "text");
    const int32_t playerId = JsonExtensions::GetInt(message, "pl_id");
    const auto name = JsonExtensions::GetString(message, "name");
    WhenPlayerChat.Raise(playerId, name, text);
}

void ActionDispatcher::DispatchTableEmoji(const json& message)
{
    if (!Helpers::IsSuccess(message))
        return;
    const int32_t emojiId = JsonExtensions::GetInt(message, "e_id");
    const int32_t playerId = JsonExtensions::GetInt(message, "pl_id");
    // The event takes the player before the emoji, the reverse of the reading order above. Both
    // are plain integers, so a swap would compile unnoticed.
    WhenPlayerEmoji.Raise(playerId, emojiId);
}

void ActionDispatcher::HandlePlayerInvite(const json& message)
{
    if (!message.contains("invited"))
        return;
    if (auto* game = Game())
        game->PlayerInvited(JsonExtensions::GetInt(message, "invited"));
}

}

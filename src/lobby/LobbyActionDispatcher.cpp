/*
 * Turns incoming lobby messages into calls on the managers and into events. While enabled, the
 * dispatcher listens to NetworkManager; OnReadMessage picks a handler by the "_c" code, and the
 * handler reads the fields it needs before it calls a manager or raises an event. A field that
 * cannot be read surfaces as an exception, caught in OnReadMessage or in a handler's own try
 * block. The dispatcher keeps no lobby state, just its network subscription, and skips a manager
 * that has no instance.
 */
#include "lobby/LobbyActionDispatcher.h"

#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "lobby/LobbyManager.h"
#include "net/NetworkManager.h"
#include "table/model/GameManager.h"
#include "table/model/RecordReads.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

using engine::Debug;
using nlohmann::json;

namespace {

constexpr int32_t JoinGameGameNotFound = 80008001;
constexpr int32_t JoinGameNotEnoughChips = 80008002;
constexpr int32_t JoinGameActive = 80008003;
// The same number as JoinGameGameNotFound: a result code has meaning only together with the
// message that carried it, so each handler compares against its own constants.
constexpr int32_t PlayerReadyInMatchMakingNotEnoughChips = 80008001;

void Toast(const std::string& text)
{
    if (auto* views = ViewManager::Instance())
        views->Toast(text);
}

}

void LobbyActionDispatcher::OnEnable()
{
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const json& message) { OnReadMessage(message); });
}

void LobbyActionDispatcher::OnDisable() { _onReadMessage.Reset(); }

void LobbyActionDispatcher::OnReadMessage(const json& message)
{
    if (!message.is_object())
        return;
    const auto code = message.find("_c");
    if (code == message.end() || !code->is_string())
        return;
    // The reference leads into the message, not to a copy. get_ref throws on a value that is not a
    // string, and it stands outside the try block, so the check above must come first.
    const auto& name = code->get_ref<const std::string&>();
    // A code not listed here falls through without a log. A handler that throws, for example from
    // at() on a missing key, ends the work on this one message.
    try {
        if (name == "lo_1")
            HandlePlayersInSaloon(message);
        else if (name == "lo_2")
            HandleJoinSaloon(message);
        else if (name == "lo_3")
            HandleJoinTable(message);
        else if (name == "lo_6")
            HandleTableList(message);
        else if (name == "lo_11")
            HandleJoinMatchMaking(message);
        else if (name == "lo_12")
            HandleMatchMakingFound(message);
        else if (name == "lo_13")
            HandleLeaveMatchMaking(message);
        else if (name == "lo_15")
            HandlePlayerReady(message);
    } catch (const std::exception& error) {
        Debug::LogError("Lobby message " + name + " could not be read: " + error.what());
    }
}

void LobbyActionDispatcher::HandlePlayersInSaloon(const json& message)
{
    if (!message.contains("players"))
        return;
    auto players = Player::FromTableListJsonArray(message.at("players"));
    // "others" is optional and goes after "players": 3 players and 2 others reach the listeners as
    // one list of 5.
    if (message.contains("others")) {
        auto others = Player::FromTableListJsonArray(message.at("others"));
        players.insert(players.end(), others.begin(), others.end());
    }
    WhenPlayersInSaloonFetched.Raise(players);
}

void LobbyActionDispatcher::HandleJoinSaloon(const json& message)
{
    if (!Helpers::IsSuccess(message))
        return;
    WhenJoinedSaloon.Raise(JsonExtensions::GetInt(message, "saloon_id"));
}

void LobbyActionDispatcher::HandleJoinTable(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        JoinTableRefused(message);
        return;
    }
    // The readers refuse a seat other than 0 or 1.
    TableData table = TableData::FromJson(message.at("table"));
    auto players = Player::FromJsonArray(message.at("players"));
    const int32_t pos = RecordReads::Seat(message, "pos");
    // Table, players and seat are parsed by now, so a reply that lacks one of them throws before
    // the lobby or the game has been told anything.
    if (message.contains("saloon_id"))
        if (auto* lobby = LobbyManager::Instance())
            lobby->RestoredInSaloon(JsonExtensions::GetInt(message, "saloon_id"));
    if (auto* game = GameManager::Instance())
        game->JoinedTable(table, players, pos);
}

void LobbyActionDispatcher::JoinTableRefused(const json& message)
{
    const int32_t result = JsonExtensions::GetInt(message, "result");
    switch (result) {
    case JoinGameActive:
        // One code covers two refusals. "is_active" tells them apart, and a reply without it reads
        // as a full table.
        Toast(JsonExtensions::GetBool(message, "is_active", false) ? "Game started." : "Table is full.");
        WhenTableListNeedsRefresh.Raise();
        break;
    case JoinGameGameNotFound:
        Debug::LogError("Game not found!");
        WhenTableListNeedsRefresh.Raise();
        break;
    case JoinGameNotEnoughChips:
        if (message.contains("cost"))
            ShowNotEnoughChipsDialogue(JsonExtensions::GetLong(message, "cost"));
        break;
    default:
        Toast(fmt::format("Couldn't join game. E: {}.", result));
        break;
    }
}

void LobbyActionDispatcher::HandleTableList(const json& message)
{
    // This inner catch logs the failure as "Table list" and keeps it from the one in
    // OnReadMessage. The pointer leads into the message, so it is valid only as long as the
    // message is.
    try {
        if (auto* lobby = LobbyManager::Instance())
            lobby->UpdateTableList(&message.at("tables"));
    } catch (const std::exception& error) {
        Debug::LogException(error, "Table list");
    }
}

void LobbyActionDispatcher::HandleJoinMatchMaking(const json& message)
{
    if (Helpers::IsSuccess(message)) {
        WhenJoinedMatchMaking.Raise(GameTemplateData::FromJson(message.at("template")));
        return;
    }
    const int32_t result = JsonExtensions::GetInt(message, "result");
    const int32_t templateId = JsonExtensions::GetInt(message, "gt_id");
    if (result != Results::JoinMatchMakingNotEnoughChips) {
        if (auto* views = ViewManager::Instance())
            views->TestAlert("Join Error", "Code: " + std::to_string(result), "OK");
        return;
    }
    // The cost is looked up by template id in the current saloon. A missing LobbyManager takes the
    // same error path as an unknown id.
    auto* lobby = LobbyManager::Instance();
    auto gameTemplate = lobby ? lobby->FindGameTemplateInCurrentSaloon(templateId) : nullptr;
    if (!gameTemplate) {
        Debug::LogError(fmt::format("Not enough chips for game template {}, which is not in the current saloon", templateId));
        return;
    }
    ShowNotEnoughChipsDialogue(gameTemplate->Cost);
}

void LobbyActionDispatcher::HandleMatchMakingFound(const json& message)
{
    const auto found = message.find("table");
    if (found == message.end())
        return;
    TableData table = TableData::FromJson(*found);
    // GameManager receives the table before the event is raised, so the event's listeners run
    // after it.
    if (auto* game = GameManager::Instance())
        game->WhenMatchMakingFound(table);
    WhenMatchMakingFound.Raise(table);
}

void LobbyActionDispatcher::HandleLeaveMatchMaking(const json& message)
{
    if (Helpers::IsSuccess(message))
        WhenLeftMatchMaking.Raise();
}

void LobbyActionDispatcher::HandlePlayerReady(const json& message)
{
    if (!Helpers::IsSuccess(message)) {
        if (JsonExtensions::GetInt(message, "result") == PlayerReadyInMatchMakingNotEnoughChips && message.contains("cost"))
            ShowNotEnoughChipsDialogue(JsonExtensions::GetLong(message, "cost"));
        return;
    }
    const float delay = JsonExtensions::GetDelay(message);
    // The lambda holds its own copy of the message, because a delayed run happens after the
    // caller's reference may be gone. It has its own try block for the same reason: by then
    // OnReadMessage has returned and its catch no longer covers this work. GameManager is looked
    // up when the lambda runs, not when the message arrives.
    auto apply = [message] {
        try {
            const int32_t playerId = JsonExtensions::GetInt(message, "pl_id");
            if (auto* game = GameManager::Instance())
                game->PlayerReady(playerId);
        } catch (const std::exception& error) {
            Debug::LogError(std::string("Lobby message lo_15 could not be read: ") + error.what());
        }
    };
    if (delay > 0)
        engine::DelayedCall(delay, apply);
    else
        apply();
}

// The offer covers the shortfall: the cost less the chips the player holds.
void LobbyActionDispatcher::ShowNotEnoughChipsDialogue(int64_t cost)
{
    if (auto* views = ViewManager::Instance())
        views->NotEnoughChips(cost);
}

}

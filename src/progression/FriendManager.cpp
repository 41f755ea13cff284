/*
 * Keeps the player's friends, the friend requests and the recently played opponents, and raises
 * events when they are edited. Friends live in a map by player id, with a separate vector for
 * their order; the two must be changed together, because List() looks up each ordered id in the
 * map. The sign-in data rebuilds the friends, and later replies and pushes edit single entries.
 * Opponents are recorded when a game starts and handed to the storage when it finishes.
 */
#include "progression/FriendManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/ServerRequest.h"
#include "net/UserActionDispatcher.h"
#include "foundation/StorageManager.h"
#include "progression/GameRequestView.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/Player.h"
#include "ui/ViewManager.h"

#include <algorithm>
#include <chrono>

namespace qb {

using engine::Debug;
using J = JsonExtensions;

namespace {

void Toast(std::string message)
{
    if (auto* views = ViewManager::Instance())
        views->Toast(std::move(message));
}

}

void FriendManager::Awake()
{
    // Whole seconds since the epoch. RecordRecentlyPlayedPlayer takes its time from this function,
    // so it must be set before the first game is recorded.
    UnixNow = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
}

void FriendManager::OnEnable()
{
    _listeners += UserActionDispatcher::WhenFriendsReceived.Subscribe([this](const nlohmann::json& friends, const nlohmann::json& pending) {
        Authorized(friends, pending);
    });
    _listeners += UserManager::OnChipsUpdated.Subscribe([this](int64_t chips) {
        auto* user = UserManager::Instance();
        // The player can have an entry among the friends too, and this keeps its chips in step
        // with the account. Without a user the end iterator stands in, so nothing is written.
        if (auto own = user ? _mapByPlId.find(user->ProfileId) : _mapByPlId.end(); own != _mapByPlId.end())
            own->second.Chips = chips;
    });
    _listeners += GameManager::OnGameStarted.Subscribe([this] { GameStarted(); });
    _listeners += ActionDispatcher::WhenGameRequested.Subscribe([](const nlohmann::json& message) { GameRequested(message); });
    // The list is kept on the device once a game is over, so a crash at the table loses nothing.
    _listeners += GameManager::OnGameFinished.Subscribe([](const auto&) {
        if (auto* storage = StorageManager::Instance())
            storage->SyncRecentlyPlayedPlayers();
    });
}

void FriendManager::GameRequested(const nlohmann::json& message)
{
    // An invitation that cannot be read is logged and opens no view.
    try {
        auto request = GameRequestData::FromJson(message);
        if (auto* views = ViewManager::Instance())
            views->Show(ViewKey::GameRequest, request, true);
    } catch (const std::exception& error) {
        Debug::LogException(error, "An invitation to a table could not be read");
    }
}

void FriendManager::GameStarted()
{
    auto* game = GameManager::Instance();
    const auto opponent = game ? game->Opponent() : nullptr;
    // Games in a row against one opponent are recorded once. Opponents A, A, B, A lead to records
    // for A, B and A again, since only the last id is remembered.
    if (!opponent || opponent->Id == _lastRecordedOpponent)
        return;
    _lastRecordedOpponent = opponent->Id;
    RecordRecentlyPlayedPlayer(*opponent);
}

std::vector<FriendData> FriendManager::List() const
{
    std::vector<FriendData> friends;
    // at() throws for an id missing from the map, so an id must not stay in _order after its entry
    // is erased.
    for (int32_t id : _order)
        friends.push_back(_mapByPlId.at(id));
    return friends;
}

const FriendData* FriendManager::Find(int32_t playerId) const
{
    // The pointer leads into the map itself. It dangles once RemoveFriend erases the entry or
    // Authorized clears the map, so it is not for keeping.
    const auto found = _mapByPlId.find(playerId);
    return found == _mapByPlId.end() ? nullptr : &found->second;
}

int FriendManager::OnlineFriendCount() const
{
    // The player's own entry is left out of the count.
    return static_cast<int>(std::count_if(_mapByPlId.begin(), _mapByPlId.end(),
        [](const auto& entry) { return entry.second.IsOnline() && !entry.second.IsSelf(); }));
}

void FriendManager::Authorized(const nlohmann::json& friends, const nlohmann::json& pending)
{
    _mapByPlId.clear();
    _order.clear();
    // Online friends are read first, and the duplicate check covers both calls: an id in both
    // lists stays online, and the offline list stops at it.
    ReadFriends(friends, "online", FriendGameState::Online);
    ReadFriends(friends, "offline", FriendGameState::Offline);
    _pendingFriendRequests.clear();
    for (const auto& id : pending)
        _pendingFriendRequests.insert(id.get<int32_t>());
}

void FriendManager::ReadFriends(const nlohmann::json& friends, const char* key, int32_t state)
{
    const auto list = friends.find(key);
    // A missing key counts as an empty list and is not logged.
    if (list == friends.end())
        return;
    try {
        if (!list->is_array())
            throw std::invalid_argument(std::string("\"") + key + "\" is not an array");
        for (const auto& element : *list) {
            auto data = FriendData::FromJson(element);
            // The state comes from the list the friend was found in and replaces whatever FromJson
            // set.
            data.GameState = state;
            // Checked before either container changes, so _order cannot hold an id twice. A
            // duplicate ends this list, but the friends read before it stay.
            if (_mapByPlId.contains(data.PlId))
                throw std::invalid_argument("friend " + std::to_string(data.PlId) + " is listed twice");
            _order.push_back(data.PlId);
            _mapByPlId.emplace(data.PlId, std::move(data));
        }
    } catch (const std::exception& error) {
        Debug::LogException(error, std::string("FriendManager: the ") + key + " friends");
    }
}

void FriendManager::SetFriendRequests(std::vector<FriendRequestData> requests)
{
    _friendRequests = std::move(requests);
    OnFriendRequestsUpdated.Raise();
}

void FriendManager::AddFriendRequest(const FriendRequestData& request)
{
    _friendRequests.push_back(request);
    OnFriendRequestsUpdated.Raise();
    Toast("New Friend Request from " + request.FromName.value_or(""));
}

void FriendManager::AddFriend(const nlohmann::json& reply)
{
    FriendData data;
    // All keys are read before the map or the order is touched, so a read that throws leaves the
    // friends as they were.
    data.PlId = J::GetInt(reply, "pl_id");
    data.FbUid = J::TryGetString(reply, "fb_uid");
    data.Name = J::GetString(reply, "name");
    data.Chips = J::GetLong(reply, "chips");
    // The toast needs the name before data is moved into the map. It also appears for someone
    // already in the list, whose entry is then left unchanged and raises no event.
    Toast(data.Name.value_or("") + " is added as a friend!");
    if (_mapByPlId.contains(data.PlId))
        return;
    _order.push_back(data.PlId);
    _mapByPlId.emplace(data.PlId, std::move(data));
    OnFriendsUpdated.Raise();
}

void FriendManager::RemoveFriend(const nlohmann::json& message)
{
    try {
        const int32_t id = J::GetInt(message, "pl_id");
        // Erasing an unknown id does nothing in either container, but the event is still raised.
        _mapByPlId.erase(id);
        std::erase(_order, id);
        OnFriendsUpdated.Raise();
    } catch (const std::exception& error) {
        Debug::LogException(error, "FriendManager.RemoveFriend");
    }
}

void FriendManager::FriendStatusUpdated(int32_t playerId, int32_t state, int32_t saloonId, int64_t chips, int32_t tableId,
    int64_t tableCost)
{
    // A status for a player who is not in the list is dropped without an event.
    const auto found = _mapByPlId.find(playerId);
    if (found == _mapByPlId.end())
        return;
    auto& data = found->second;
    data.Chips = chips;
    data.GameState = state;
    data.SaloonId = saloonId;
    data.TableId = tableId;
    data.TableCost = tableCost;
    OnFriendsUpdated.Raise();
}

void FriendManager::SetRecentlyPlayedPlayers(const nlohmann::json* players)
{
    _recentlyPlayedPlayers.clear();
    // A null pointer just empties the list. If an element cannot be read, those before it are
    // kept, and Tidy still sorts them and notifies the listeners.
    if (players) {
        try {
            for (const auto& element : *players)
                _recentlyPlayedPlayers.push_back(RecentlyPlayedPlayerData::FromJson(element));
        } catch (const std::exception& error) {
            Debug::LogException(error, "FriendManager: the stored recently played players");
        }
    }
    Tidy();
}

void FriendManager::RecordRecentlyPlayedPlayer(const Player& player)
{
    const int64_t now = UnixNow();
    auto known = std::find_if(_recentlyPlayedPlayers.begin(), _recentlyPlayedPlayers.end(),
        [&](const RecentlyPlayedPlayerData& entry) { return entry.PlId == player.Id; });
    // A known opponent only gets a new time, which moves the entry to the front in Tidy; the
    // stored name and avatar stay. This also keeps one entry per player.
    if (known != _recentlyPlayedPlayers.end()) {
        known->PlayedAtTs = now;
    } else {
        RecentlyPlayedPlayerData entry;
        entry.PlId = player.Id;
        entry.FbUid = player.FbUid;
        entry.Name = player.Name;
        entry.AvatarId = player.AvatarId;
        entry.PlayedAtTs = now;
        _recentlyPlayedPlayers.push_back(std::move(entry));
    }
    Tidy();
}

void FriendManager::Tidy()
{
    // Newest first by a plain comparison of the 64-bit times; equal times keep their order.
    std::stable_sort(_recentlyPlayedPlayers.begin(), _recentlyPlayedPlayers.end(),
        [](const RecentlyPlayedPlayerData& a, const RecentlyPlayedPlayerData& b) { return a.PlayedAtTs > b.PlayedAtTs; });
    // Cutting after the sort drops the oldest entries.
    if (_recentlyPlayedPlayers.size() > MaxRecentlyPlayedPlayersCount)
        _recentlyPlayedPlayers.resize(MaxRecentlyPlayedPlayersCount);
    OnRecentlyPlayedPlayersUpdated.Raise();
}

std::string FriendManager::GetRecentlyPlayedPlayersAsJArrayString() const
{
    // Starting from an explicit array makes an empty list come out as an empty array instead of
    // null. The entries follow the newest-first order left by Tidy.
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (const auto& entry : _recentlyPlayedPlayers)
        players.push_back(entry.ToJson());
    return ToAsciiJson(players);
}

}

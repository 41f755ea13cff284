#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "progression/FriendRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qb {

class Player;

// The social cache: friends with their live state, incoming requests, the players asked
// to be friends, and the recently met opponents the device keeps between runs.
class FriendManager final : public MonoSingleton<FriendManager> {
public:
    static constexpr size_t MaxRecentlyPlayedPlayersCount = 24;

    static inline engine::Event<> OnFriendsUpdated;
    static inline engine::Event<> OnFriendRequestsUpdated;
    static inline engine::Event<> OnRecentlyPlayedPlayersUpdated;

    // Every friend in the order they were added.
    std::vector<FriendData> List() const;
    const FriendData* Find(int32_t playerId) const;
    const std::vector<FriendRequestData>& FriendRequests() const { return _friendRequests; }
    int FriendRequestCount() const { return static_cast<int>(_friendRequests.size()); }
    const std::vector<RecentlyPlayedPlayerData>& RecentlyPlayedPlayers() const { return _recentlyPlayedPlayers; }
    int OnlineFriendCount() const;
    bool IsFriend(int32_t playerId) const { return _mapByPlId.contains(playerId); }
    bool HasPendingFriendRequestSent(int32_t playerId) const { return _pendingFriendRequests.contains(playerId); }

    // The authorize reply's "friends" and "pending_freq"; no event.
    void Authorized(const nlohmann::json& friends, const nlohmann::json& pending);
    void AddToPendingFriendRequests(int32_t playerId) { _pendingFriendRequests.insert(playerId); }
    void SetFriendRequests(std::vector<FriendRequestData> requests);
    void AddFriendRequest(const FriendRequestData& request);
    // The confirm reply: the new friend, offline until a status push says otherwise.
    void AddFriend(const nlohmann::json& reply);
    void RemoveFriend(const nlohmann::json& message);
    void FriendStatusUpdated(int32_t playerId, int32_t state, int32_t saloonId, int64_t chips, int32_t tableId, int64_t tableCost);

    // The stored list, read back at start; what cannot be read ends the reading.
    void SetRecentlyPlayedPlayers(const nlohmann::json* players);
    void RecordRecentlyPlayedPlayer(const Player& player);
    std::string GetRecentlyPlayedPlayersAsJArrayString() const;

    // Unix seconds now; tests replace it.
    std::function<int64_t()> UnixNow;

    static constexpr int32_t NoOpponent = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void ReadFriends(const nlohmann::json& friends, const char* key, int32_t state);
    void Tidy();
    // A game started: its opponent is recorded unless they were the last one recorded.
    void GameStarted();
    // An invitation to a table, when the player welcomes them: its banner.
    static void GameRequested(const nlohmann::json& message);

    // Keyed by id, listed in the order added.
    std::map<int32_t, FriendData> _mapByPlId;
    std::vector<int32_t> _order;
    std::vector<FriendRequestData> _friendRequests;
    std::set<int32_t> _pendingFriendRequests;
    std::vector<RecentlyPlayedPlayerData> _recentlyPlayedPlayers;
    int32_t _lastRecordedOpponent { NoOpponent };
    engine::SubscriptionSet _listeners;
};

}

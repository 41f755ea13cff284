#pragma once

#include "engine/Event.h"
#include "foundation/StaticInstance.h"
#include "lobby/LobbyRecords.h"
#include "table/model/Player.h"
#include "table/model/TableData.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace qb {

// Handles the lobby family of messages ("lo_"): saloon membership, the table list,
// joining a listed table, matchmaking (join, found, leave, ready) and the players of a
// saloon. It reports through its events, seats the player through the table model
// where a reply carries a table, and turns refusals into toasts, the administrators'
// alert or the not-enough-chips offer.
class LobbyActionDispatcher final : public StaticInstance<LobbyActionDispatcher> {
public:
    static inline engine::Event<int32_t> WhenJoinedSaloon;
    static inline engine::Event<const GameTemplateRef&> WhenJoinedMatchMaking;
    static inline engine::Event<> WhenLeftMatchMaking;
    static inline engine::Event<const TableData&> WhenMatchMakingFound;
    static inline engine::Event<const std::vector<Player>&> WhenPlayersInSaloonFetched;
    static inline engine::Event<> WhenTableListNeedsRefresh;

    // One incoming message; codes of other families are ignored.
    void OnReadMessage(const nlohmann::json& message);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandlePlayersInSaloon(const nlohmann::json& message);
    void HandleJoinSaloon(const nlohmann::json& message);
    void HandleJoinTable(const nlohmann::json& message);
    void JoinTableRefused(const nlohmann::json& message);
    void HandleTableList(const nlohmann::json& message);
    void HandleJoinMatchMaking(const nlohmann::json& message);
    void HandleMatchMakingFound(const nlohmann::json& message);
    void HandleLeaveMatchMaking(const nlohmann::json& message);
    void HandlePlayerReady(const nlohmann::json& message);
    static void ShowNotEnoughChipsDialogue(int64_t cost);

    engine::Subscription _onReadMessage;
};

}

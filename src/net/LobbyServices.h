/*
 * Offers the lobby requests both by id and by record. The record forms are templates that read
 * just Id, so this header needs no table, saloon or game template type, and each ends in the
 * matching id form, which sends the request. Pointers may be null and are then logged and dropped.
 */
#pragma once

#include "engine/Debug.h"

#include <cstdint>

namespace qb {

// Requests of the lobby and matchmaking. The record overloads take any table, saloon
// or game template record with an integer Id.
class LobbyServices final {
public:
    static void GetPlayersInSaloon();
    static void JoinSaloon(int saloonId);

    // A null table sends nothing. The cast to int makes the call below pick the plain overload,
    // whatever integer type Id has.
    template <typename Table>
    static void JoinTable(const Table* tableData)
    {
        if (!tableData) {
            engine::Debug::LogWarning("tableData is null at GetTableList");
            return;
        }
        JoinTable(static_cast<int>(tableData->Id));
    }
    static void JoinTable(int tableId);

    template <typename Saloon>
    static void GetTableList(const Saloon* saloonData)
    {
        if (!saloonData) {
            engine::Debug::LogWarning("SaloonData is null at GetTableList");
            return;
        }
        GetTableListOfSaloon(static_cast<int>(saloonData->Id));
    }

    static void PlayNow(int64_t minimumCost);
    static void PlayNow(int64_t minimumCost, int64_t maximumCost);

    // The matchmaking forms take a reference, so they have no null case to handle. Id is narrowed
    // to int and must fit in one.
    template <typename GameTemplate>
    static void JoinMatchMaking(const GameTemplate& gameTemplate) { JoinMatchMakingOf(static_cast<int>(gameTemplate.Id)); }
    template <typename GameTemplate>
    static void LeaveMatchMaking(const GameTemplate& gameTemplate) { LeaveMatchMakingOf(static_cast<int>(gameTemplate.Id)); }
    template <typename GameTemplate>
    static void MatchWithBot(const GameTemplate& gameTemplate) { MatchWithBotOf(static_cast<int>(gameTemplate.Id)); }

    static void PlayerReady();

    // The same requests by id.
    static void GetTableListOfSaloon(int saloonId);
    static void JoinMatchMakingOf(int gameTemplateId);
    static void LeaveMatchMakingOf(int gameTemplateId);
    static void MatchWithBotOf(int gameTemplateId);
};

}

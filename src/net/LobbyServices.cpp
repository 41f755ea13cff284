/*
 * Builds the lobby and matchmaking requests and sends each one straight away, with no state kept
 * here. Matchmaking requests name a game template by "gt_id", table and saloon requests use their
 * own id fields.
 */
#include "net/LobbyServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void LobbyServices::GetPlayersInSaloon() { SendServiceRequest(ServerCommands::LobbyGetPlayersInSaloon); }

void LobbyServices::JoinSaloon(int saloonId) { SendServiceRequest(ServerCommands::LobbyJoinSaloon, "saloon_id", saloonId); }

void LobbyServices::JoinTable(int tableId)
{
    ServerRequest request(ServerCommands::LobbyJoinTable);
    request.Put("table_id", tableId);
    // Joining by this route asks for a seat as well as entry to the table.
    request.Put("sit", true);
    SendServiceRequest(request);
}

void LobbyServices::GetTableListOfSaloon(int saloonId)
{
    SendServiceRequest(ServerCommands::LobbyGetTableList, "saloon_id", saloonId);
}

// With no upper limit the "range_max" field is left out altogether, not sent as zero.
void LobbyServices::PlayNow(int64_t minimumCost)
{
    ServerRequest request(ServerCommands::LobbyPlayNow);
    request.Put("sit", true);
    request.Put("range_min", minimumCost);
    SendServiceRequest(request);
}

// Sends both limits as given. PlayNow(100, 500) puts 100 in "range_min" and 500 in "range_max";
// their order is not checked here.
void LobbyServices::PlayNow(int64_t minimumCost, int64_t maximumCost)
{
    ServerRequest request(ServerCommands::LobbyPlayNow);
    request.Put("sit", true);
    request.Put("range_min", minimumCost);
    request.Put("range_max", maximumCost);
    SendServiceRequest(request);
}

void LobbyServices::JoinMatchMakingOf(int gameTemplateId)
{
    SendServiceRequest(ServerCommands::LobbyJoinMatchMaking, "gt_id", gameTemplateId);
}

void LobbyServices::LeaveMatchMakingOf(int gameTemplateId)
{
    SendServiceRequest(ServerCommands::LobbyLeaveMatchMaking, "gt_id", gameTemplateId);
}

void LobbyServices::MatchWithBotOf(int gameTemplateId)
{
    SendServiceRequest(ServerCommands::LobbyMatchWithBot, "gt_id", gameTemplateId);
}

void LobbyServices::PlayerReady() { SendServiceRequest(ServerCommands::LobbyPlayerReadyInMatchMaking); }

}

/*
 * Sends the league requests and keeps no state between them. Cups are asked for by username, so
 * another player's can be requested, while a result is marked read by its "result_id".
 */
#include "net/LeagueServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void LeagueServices::GetProgress() { SendServiceRequest(ServerCommands::LeagueGetProgress); }

void LeagueServices::GetCups(const std::string& username)
{
    ServerRequest request(ServerCommands::LeagueGetCups);
    request.Put("username", username);
    SendServiceRequest(request);
}

void LeagueServices::ReadLeagueResult(int resultId)
{
    SendServiceRequest(ServerCommands::LeagueReadLeagueResult, "result_id", resultId);
}

void LeagueServices::DismissLeagueWelcome() { SendServiceRequest(ServerCommands::LeagueDismissWelcome); }

}

/*
 * Asks the server to pay out one finished challenge, named by its "id" field.
 */
#include "net/ChallengeServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void ChallengeServices::ClaimReward(int userChallengeId)
{
    SendServiceRequest(ServerCommands::ChallengeClaimReward, "id", userChallengeId);
}

}

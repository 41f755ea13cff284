/*
 * Sends the level reward requests. Neither carries a level, so the server decides which rewards
 * are meant.
 */
#include "net/LevelServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void LevelServices::ClaimLevelRewards() { SendServiceRequest(ServerCommands::LevelClaimRewards); }

void LevelServices::GetUnclaimedLevelRewards() { SendServiceRequest(ServerCommands::LevelGetUnclaimedRewards); }

}

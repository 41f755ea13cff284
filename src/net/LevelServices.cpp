#include "net/LevelServices.h"

#include "net/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void LevelServices::ClaimLevelRewards() { SendServiceRequest(ServerCommands::LevelClaimRewards); }

void LevelServices::GetUnclaimedLevelRewards() { SendServiceRequest(ServerCommands::LevelGetUnclaimedRewards); }

}

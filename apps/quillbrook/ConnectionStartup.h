#pragma once

namespace qb {

// Puts the NetworkManager on the "Systems" object, pointed at the configured server:
// QB_SERVER_HOST (and QB_SERVER_PORT) name another server; without them the client
// uses the development server on 127.0.0.1 that ./scripts/run.sh starts beside it.
void AddConnectionToSystems();

}

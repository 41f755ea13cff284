#pragma once

#include "devserver/HandlerRegistry.h"

namespace devserver {

// One registration function per family of codes, each in its own file.
void RegisterSignInHandlers(HandlerRegistry& registry);
void RegisterSystemHandlers(HandlerRegistry& registry);
void RegisterGameHandlers(HandlerRegistry& registry);
void RegisterLobbyHandlers(HandlerRegistry& registry);

// The reply to a successful authorization: the account and every feature's starting state.
nlohmann::json AuthorizeReply(const Account& account, ServerState& state);
// The authorize reply's "saloons": the lobby's catalogue.
nlohmann::json LobbySections(ServerState& state);

}

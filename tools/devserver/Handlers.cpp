/*
 * Hands one registry to twelve family registration functions in turn, which makes this the list to
 * extend when another family of handlers has to be registered by default.
 */
#include "devserver/handlers/Handlers.h"

namespace devserver {

void RegisterDefaultHandlers(HandlerRegistry& registry)
{
    RegisterSignInHandlers(registry);
    RegisterSystemHandlers(registry);
    RegisterGameHandlers(registry);
    RegisterLobbyHandlers(registry);
    RegisterProgressionHandlers(registry);
    RegisterAccountHandlers(registry);
    RegisterEconomyHandlers(registry);
    RegisterTableFlowHandlers(registry);
    RegisterSocialHandlers(registry);
    RegisterInboxHandlers(registry);
    RegisterTableSocialHandlers(registry);
    RegisterLeagueHandlers(registry);
}

}

#include "devserver/handlers/Handlers.h"

namespace devserver {

void RegisterSystemHandlers(HandlerRegistry& registry)
{
    // The client awaits no reply to a ping; receiving it is all the server does.
    registry.Add("sy_1", [](HandlerContext&, const nlohmann::json&) {});
}

}

/*
 * Turns each administrator action into one server request and sends it without keeping state or
 * waiting for a reply. Only the announcement carries fields; the other two are a bare command
 * code.
 */
#include "net/AdminServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void AdminServices::SendAnnouncement(const std::string& title, const std::string& message)
{
    ServerRequest request(ServerCommands::AdminBroadcast);
    request.Put("title", title);
    request.Put("message", message);
    SendServiceRequest(request);
}

void AdminServices::UpdateServer() { SendServiceRequest(ServerCommands::AdminUpdateServer); }

void AdminServices::PauseServer() { SendServiceRequest(ServerCommands::AdminPauseServer); }

}

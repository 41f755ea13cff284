/*
 * Sends the inbox requests: one fetches the messages, the other marks a single message as read by
 * its "id".
 */
#include "net/InboxServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"

namespace qb {

void InboxServices::GetInbox() { SendServiceRequest(ServerCommands::InboxGet); }

void InboxServices::MarkAsRead(int messageId) { SendServiceRequest(ServerCommands::InboxMarkAsRead, "id", messageId); }

}

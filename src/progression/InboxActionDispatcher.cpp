/*
 * Passes the server's inbox replies on to InboxManager. While enabled it listens to each message
 * read from the network, picks the two inbox codes and ignores failed replies and other codes.
 */
#include "progression/InboxActionDispatcher.h"

#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "net/NetworkManager.h"
#include "progression/InboxManager.h"
#include "progression/MessageCode.h"
#include "protocol/ServerCommands.h"

namespace qb {

void InboxActionDispatcher::OnEnable()
{
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const nlohmann::json& message) { OnReadMessage(message); });
}

void InboxActionDispatcher::OnReadMessage(const nlohmann::json& message)
{
    const auto code = MessageCode(message);
    auto* inbox = InboxManager::Instance();
    // Reading a malformed reply throws. The error is logged with the message code and stops here,
    // so it does not reach whoever raised the event.
    try {
        if (code == ServerCommands::InboxGet && Helpers::IsSuccess(message)) {
            if (inbox)
                inbox->UpdateInbox(message.at("inbox"));
        } else if (code == ServerCommands::InboxMarkAsRead && Helpers::IsSuccess(message)
            && JsonExtensions::GetBool(message, "success")) {
            if (inbox)
                inbox->MarkInboxAsRead(JsonExtensions::GetInt(message, "id"));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError("Message " + std::string(code) + " could not be read: " + error.what());
    }
}

}

/*
 * Turns table actions into server requests: each method picks a command code, adds its parameters
 * if it has any, and passes the request to SendServiceRequest. The methods keep no state and
 * return nothing. They all rely on that function's default, onlyAuthorized = true.
 */
#include "net/TableServices.h"

#include "protocol/ServerCommands.h"
#include "net/ServiceRequests.h"
#include "foundation/TutorialMode.h"

namespace qb {

void TableServices::SyncTable()
{
    // In tutorial mode no sync goes out, even when the reconnect handler asks for one.
    if (TutorialModeSeam->InTutorialMode())
        return;
    SendServiceRequest(ServerCommands::GameSyncTable);
}

void TableServices::Pass() { SendServiceRequest(ServerCommands::GamePass); }

void TableServices::TakeDiscard(int cardId)
{
    ServerRequest request(ServerCommands::GameTakeDiscard);
    request.Put("card_id", cardId);
    SendServiceRequest(request);
}

void TableServices::TakeStack() { SendServiceRequest(ServerCommands::GameTakeStack); }

void TableServices::Throw(int cardId)
{
    ServerRequest request(ServerCommands::GameThrow);
    request.Put("card_id", cardId);
    SendServiceRequest(request);
}

void TableServices::Idle() { SendServiceRequest(ServerCommands::GameIdle); }

void TableServices::Finish(const nlohmann::ordered_json& data)
{
    // The header's template overload also ends here, after turning a claim into JSON. The whole
    // object nests under "data".
    ServerRequest request(ServerCommands::GameFinish);
    request.Put("data", data);
    SendServiceRequest(request);
}

void TableServices::ResumeGame() { SendServiceRequest(ServerCommands::TableResumeGame); }

void TableServices::Leave() { SendServiceRequest(ServerCommands::TableLeave); }

void TableServices::SendChat(const std::string& text)
{
    ServerRequest request(ServerCommands::TableChat);
    request.Put("text", text);
    SendServiceRequest(request);
}

void TableServices::SendEmoji(int emojiId)
{
    ServerRequest request(ServerCommands::TableEmoji);
    request.Put("e_id", emojiId);
    SendServiceRequest(request);
}

void TableServices::SendGift(int playerId, std::optional<int> giftId)
{
    ServerRequest request(ServerCommands::TableGift);
    request.Put("pl_id", playerId);
    // The key is sent either way: gift 7 gives "gift_id": 7, while an empty optional gives
    // "gift_id": null instead of leaving the key out.
    if (giftId)
        request.Put("gift_id", *giftId);
    else
        request.Put("gift_id", nullptr);
    SendServiceRequest(request);
}

void TableServices::InvitePlayer(int playerId)
{
    ServerRequest request(ServerCommands::TableInvitePlayer);
    request.Put("pl_id", playerId);
    SendServiceRequest(request);
}

void TableServices::InviteBot() { SendServiceRequest(ServerCommands::TableInviteBot); }

}

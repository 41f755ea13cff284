// The social family: friend requests among the guests the server knows, confirming and
// denying them, and invitations to a table.
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Progression.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {

// The object lives in the server state, so friendships and levels share one instance no matter
// which family of handlers asks first.
Progression& ProgressionOf(ServerState& state)
{
    if (!state.progression)
        state.progression = std::make_shared<Progression>();
    return *state.progression;
}

// The sender's name is looked up by the caller and passed in, because a request stores only ids.
json RequestJson(const FriendRequest& request, const Account& from)
{
    return { { "id", request.id }, { "from_pl_id", from.id }, { "from_avatar_id", 0 }, { "from_name", from.username } };
}

// "us_6": a friend request to another player, pushed to them at once.
void SendFriendRequest(HandlerContext& context, const json& request)
{
    const int to = request.value("pl_id", 0);
    const Account* from = context.state.accounts.Find(context.session.profileId);
    const Account* target = context.state.accounts.Find(to);
    auto& social = ProgressionOf(context.state);
    // The pointers are tested before from is used. Requests to oneself and to an existing friend
    // are refused together with unknown players, all with result 1.
    if (!from || !target || to == from->id || social.AreFriends(from->id, to)) {
        context.Reply({ { "_c", "us_6" }, { "result", 1 } });
        return;
    }
    // A reference into the request list, valid until that list changes, so it is turned into JSON
    // below before anything else is added.
    const auto& sent = social.AddRequest(from->id, to);
    context.Reply({ { "_c", "us_6" }, { "result", 0 }, { "to_pl_id", to } });
    json push = RequestJson(sent, *from);
    // RequestJson serves both this push and the list of "us_25", whose entries carry no command,
    // so the command is added only here.
    push["_c"] = "us_6";
    context.SendTo(to, std::move(push));
}

// "us_25": the requests waiting for the player.
void FriendRequests(HandlerContext& context, const json&)
{
    json requests = json::array();
    // A request whose sender has no account is left out of the reply but stays in the list.
    for (const auto& waiting : ProgressionOf(context.state).RequestsTo(context.session.profileId))
        if (const Account* from = context.state.accounts.Find(waiting.from))
            requests.push_back(RequestJson(waiting, *from));
    context.Reply({ { "_c", "us_25" }, { "requests", std::move(requests) } });
}

// "us_23": accepts a request; the reply carries the new friend.
void ConfirmFriendRequest(HandlerContext& context, const json& request)
{
    // The signed-in player is passed as the recipient, so only requests sent to them can match.
    // Ids start at 1, so a missing request_id, read as 0, finds nothing.
    auto accepted = ProgressionOf(context.state).Answer(request.value("request_id", 0), context.session.profileId, true);
    // Covers two cases with one null: no matching request, and a sender without an account.
    const Account* from = accepted ? context.state.accounts.Find(accepted->from) : nullptr;
    if (!from) {
        context.Reply({ { "_c", "us_23" }, { "result", 1 } });
        return;
    }
    context.Reply({ { "_c", "us_23" }, { "result", 0 }, { "pl_id", from->id }, { "name", from->username }, { "chips", from->chips } });
}

// "us_24": turns a request down.
void DenyFriendRequest(HandlerContext& context, const json& request)
{
    // The returned value is not used, so the reply is 0 even when no request matched.
    ProgressionOf(context.state).Answer(request.value("request_id", 0), context.session.profileId, false);
    context.Reply({ { "_c", "us_24" }, { "result", 0 } });
}

// "tb_11": invites a player to the inviter's table; the invitation is pushed to them.
void InvitePlayer(HandlerContext& context, const json& request)
{
    const Account* inviter = context.state.accounts.Find(context.session.profileId);
    // Tables are found by the profile id of the player, so an inviter who has no table is refused
    // with result 1.
    const auto table = context.state.tables.find(context.session.profileId);
    const int invitee = request.value("pl_id", 0);
    if (!inviter || table == context.state.tables.end() || !context.state.accounts.Find(invitee)) {
        context.Reply({ { "_c", "tb_11" }, { "result", 1 } });
        return;
    }
    context.Reply({ { "_c", "tb_11" }, { "result", 0 }, { "pl_id", invitee }, { "invited", invitee } });
    // The push names the table and its cost along with the inviter, so the invited client can show
    // the offer without asking again.
    context.SendTo(invitee, { { "_c", "tb_5" }, { "id", table->second->Id() }, { "inv_pl_id", inviter->id }, { "inv_name", inviter->username },
                                { "inv_avatar_id", 0 }, { "cost", table->second->Cost() } });
}

Handler SignedIn(Handler handler)
{
    // The handler is captured by value because the registry keeps the wrapper after this call has
    // returned. Requests before sign-in get no reply.
    return [handler](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            handler(context, request);
    };
}

}

json FriendsSections(const Account& account, ServerState& state)
{
    auto& social = ProgressionOf(state);
    json offline = json::array();
    for (int id : social.FriendsOf(account.id))
        if (const Account* other = state.accounts.Find(id))
            offline.push_back({ { "pl_id", other->id }, { "name", other->username }, { "avatar_id", 0 }, { "chips", other->chips },
                { "last_online_at", "2026-12-27 12:00:00.0" }, { "ig", 0 } });
    json friends = json::object();
    // Every friend is listed under "offline", and "online" is sent as an empty array so that both
    // keys exist.
    friends["online"] = json::array();
    friends["offline"] = std::move(offline);
    // These are the ids of players this account has asked and who have not answered yet, the
    // opposite direction to the list of "us_25".
    return { { "friends", std::move(friends) }, { "pending_freq", social.PendingFrom(account.id) } };
}

void RegisterSocialHandlers(HandlerRegistry& registry)
{
    registry.Add("us_6", SignedIn(SendFriendRequest));
    registry.Add("us_23", SignedIn(ConfirmFriendRequest));
    registry.Add("us_24", SignedIn(DenyFriendRequest));
    registry.Add("us_25", SignedIn(FriendRequests));
    registry.Add("tb_11", SignedIn(InvitePlayer));
}

}

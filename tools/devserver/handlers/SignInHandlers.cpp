/*
 * Takes a client from an unknown device to an authorized session in three requests. The device
 * check finds or creates the account and hands out a fresh key; authorization checks a proof made
 * from that key, marks the session and issues a channel id; reconnecting repeats the proof on a
 * new connection and must also present that channel id. The key and the channel id live in the
 * account, which ties the steps together. The authorization reply gathers the data of the other
 * handler families into one object.
 */
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"
#include "devserver/game/GinTable.h"

#include "protocol/AuthorizationProof.h"

#include <iostream>

namespace devserver {

namespace {

// Reconnect results the client maps to its shutdown reasons.
constexpr int AuthFailure = 80008001;
constexpr int UserNotFound = 80008004;
constexpr int MultipleConnection = 80008005;

nlohmann::json Failure(int result) { return { { "result", result } }; }

// The request must carry both the key itself and the proof derived from it, the server's proof key
// and the account id. The proof is computed again here and compared. An account whose key is still
// empty is refused, so a device check has to come first.
bool ProofHolds(const ServerState& state, const Account& account, const nlohmann::json& request)
{
    const std::string pre = request.value("pre", "");
    const std::string proof = request.value("scrt", "");
    return !account.authKey.empty() && pre == account.authKey
        && proof == qb::AuthorizationProof::Make(state.proofKey, account.id, pre);
}

// "re_0": who is this device? Unknown devices get a new guest account.
void CheckDeviceUser(HandlerContext& context, const nlohmann::json& request)
{
    const std::string deviceId = request.value("device_id", "");
    if (deviceId.empty()) {
        context.Reply(Failure(1));
        return;
    }
    Account& account = AccountForDeviceCheck(context.state, deviceId, request);
    // Each device check replaces the key, so a proof made from an earlier one no longer holds, for
    // authorizing or for reconnecting.
    account.authKey = RandomHex(16);
    nlohmann::json reply = { { "result", 0 }, { "id", account.id }, { "username", account.username },
        { "guest", account.guest }, { "a_key", account.authKey }, { "sign_up_src", "Guest" } };
    // The linked ids are added only when set, so the client can tell a missing link by the absent
    // field.
    if (!account.fbUid.empty())
        reply["fb_uid"] = account.fbUid;
    if (!account.fireUid.empty())
        reply["fire_uid"] = account.fireUid;
    context.Reply(std::move(reply));
}

// "us_2": authorize with the proof made from the key of the last device check.
void Authorize(HandlerContext& context, const nlohmann::json& request)
{
    Account* account = context.state.accounts.Find(request.value("pl_id", 0));
    // An unknown account and a wrong proof get the same result 1. The pointer is tested first
    // because ProofHolds needs the account.
    if (!account || !ProofHolds(context.state, *account, request)) {
        std::cerr << "devserver: refused an authorization with a wrong proof\n";
        context.Reply(Failure(1));
        return;
    }
    // Set before the reply is built, since AuthorizeReply sends it as ch_id. A connection holding
    // the id of an earlier authorization can no longer reconnect.
    account->channelId = RandomHex(8);
    context.session.profileId = account->id;
    context.session.authorized = true;
    context.EndOtherSessions();
    context.Reply(AuthorizeReply(*account, context.state));
}

// "sy_4": resume the session of the last authorization on a new connection.
void Reconnect(HandlerContext& context, const nlohmann::json& request)
{
    Account* account = context.state.accounts.Find(request.value("pl_id", 0));
    if (!account) {
        context.Reply(Failure(UserNotFound));
        return;
    }
    // The checks run from account to proof to channel, and each has its own result code, so the
    // client learns which one failed.
    if (!ProofHolds(context.state, *account, request)) {
        context.Reply(Failure(AuthFailure));
        return;
    }
    // A different channel id means the account has been authorized again since this client was, so
    // the newer session keeps its place. A missing ch_id reads as empty text and is compared in
    // the same way.
    if (request.value("ch_id", "") != account->channelId) {
        context.Reply(Failure(MultipleConnection));
        return;
    }
    context.session.profileId = account->id;
    context.session.authorized = true;
    nlohmann::json reply = { { "result", 0 }, { "chips", account->chips } };
    // Tables are looked up by account id, and the field is left out when the player has none.
    if (context.state.tables.contains(account->id))
        reply["in_table"] = true;
    context.Reply(std::move(reply));
}

}

nlohmann::json AuthorizeReply(const Account& account, ServerState& state)
{
    using nlohmann::json;
    // The empty and zero entries are placeholders that give these fields a value of the expected
    // shape even if no section below supplies one.
    json reply = {
        { "result", 0 }, { "app_v", json::object() }, { "auth_type", 1 },
        { "chips", account.chips }, { "gems", account.gems }, { "xp", 0 }, { "vip_points", 0 },
        { "reward_tokens", 0 }, { "ch_id", account.channelId }, { "tag", "#" + std::to_string(account.id) },
        { "prefs", account.prefs }, { "stat_tp", account.played }, { "saloons", LobbySections(state) }, { "b_d", state.botDelay }, { "levels", json::object() },
        { "vip_levels", json::array() }, { "chests", json::object() }, { "vaults", json::array() },
        { "announcements", json::array() }, { "inbox", json::array() }, { "gift_list", GiftCatalogue() },
        { "friends", json::object() }, { "pending_freq", json::array() }, { "leagues", json::object() },
        { "watch_win", json::object() }, { "lucky_wheel", json::object() }, { "challenges", json::object() },
        { "avatars", json::array() }, { "daily_bonus", json::object() }, { "referral", json::object() },
        { "point_gaps", PointGapModifiers() }, { "shop", ShopSection(state) }, { "piggy_bank", PiggyBankSection(account, state) },
    };
    // update replaces whole values under equal keys and does not merge nested objects, so the xp
    // of 0 above becomes the real total. It must follow the defaults, and where two sections share
    // a key the later one wins.
    reply.update(ProgressionSections(account, state));
    reply.update(EconomySections(account, state));
    reply.update(FriendsSections(account, state));
    reply.update(InboxSections(account, state));
    reply.update(AccountSections(account, state));
    return reply;
}

void RegisterSignInHandlers(HandlerRegistry& registry)
{
    registry.Add("re_0", CheckDeviceUser);
    registry.Add("us_2", Authorize);
    registry.Add("sy_4", Reconnect);
}

}

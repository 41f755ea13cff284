// The account family: settings, support messages, account deletion, profiles, avatars,
// usernames, account links, the referral code and the administrators' codes.
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Progression.h"

#include <iostream>

namespace devserver {

using nlohmann::json;

namespace {

// "us_18": keeps the settings word, which the next authorize reply carries as "prefs".
void UpdateSettings(HandlerContext& context, const json& request)
{
    Account* account = context.state.accounts.Find(context.session.profileId);
    const auto settings = request.find("s");
    // An absent account, an absent "s" or a value such as "3" or 3.5 is refused before anything is
    // written, so the get<int>() below only meets an integer.
    if (!account || settings == request.end() || !settings->is_number_integer()) {
        context.Reply({ { "_c", "us_18" }, { "result", 1 } });
        return;
    }
    account->prefs = settings->get<int>();
    context.Reply({ { "_c", "us_18" }, { "result", 0 }, { "s", account->prefs } });
}

// "us_15": a message for the support desk; only its size is logged, never what it says.
void ContactUs(HandlerContext& context, const json& request)
{
    const auto message = request.find("message");
    // A missing or non-string message counts as length 0 and is still logged. This handler sends
    // no reply in either case.
    const size_t length = message != request.end() && message->is_string() ? message->get_ref<const std::string&>().size() : 0;
    std::clog << "support message from profile " << context.session.profileId << ", " << length << " characters" << std::endl;
}

// "us_34": forgets the account; the device signs in as a new guest next time.
void DeleteAccount(HandlerContext& context, const json&)
{
    const bool removed = context.state.accounts.Remove(context.session.profileId);
    // The table is found by the session's profile id, not through the account, so it can be
    // dropped after the account is gone, and also when no account was removed.
    context.state.tables.erase(context.session.profileId);
    context.Reply({ { "_c", "us_34" }, { "result", removed ? 0 : 1 } });
}

// Wraps a handler so that a session which has not signed in gets silence instead of an error
// reply. The handler is captured by value because the wrapper outlives the registration call.
// DeleteAccount leaves the session authorized, so wrapped handlers still have to test what Find
// returns.
Handler SignedIn(Handler handler)
{
    return [handler](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            handler(context, request);
    };
}

constexpr int AuthGuest = 1;
constexpr int AuthFacebook = 2;
constexpr int AuthFirebase = 3;
constexpr int LinkReward = 10000;
constexpr int RenameCost = 20; // gems, for every rename after the first
constexpr int AvatarCount = 12;
constexpr int ReferralUsers = 10;
constexpr int ReferralRewardPerUser = 5000;
constexpr int LinkAlreadyHasAccount = 80008001;
constexpr int ReferralCodeInvalid = 80008006;
constexpr const char* IdentityTokenPrefix = "local-id:";

// The identity-service user is tested first, so an account holding both ids reports 3, not 2. Only
// an account with neither id is a guest, which is what the two link handlers rely on.
int AuthTypeOf(const Account& account)
{
    if (!account.fireUid.empty())
        return AuthFirebase;
    return account.fbUid.empty() ? AuthGuest : AuthFacebook;
}

bool IsAdmin(const ServerState& state, const Account& account)
{
    // With no administrator device configured nobody is an administrator; without the first test
    // an account whose device id is empty would match the empty setting.
    return !state.adminDeviceId.empty() && account.deviceId == state.adminDeviceId;
}

// Account 42 gets "QB42". ClaimReferral builds the same text to recognise a code, so the two must
// change together.
std::string ReferralCode(const Account& account) { return "QB" + std::to_string(account.id); }

int FriendCount(ServerState& state, int profileId)
{
    // Progression may be absent from the server state, in which case the count is 0.
    return state.progression ? static_cast<int>(state.progression->FriendsOf(profileId).size()) : 0;
}

// The identity-service user a token stands for: the local identity service issues
// "local-id:" followed by the user id. Anything else is refused.
std::string IdentityUserOf(const json& token)
{
    if (!token.is_string())
        return {};
    const auto& text = token.get_ref<const std::string&>();
    const std::string_view prefix = IdentityTokenPrefix;
    // The token needs at least one character after the nine of the prefix, and 200 at most in all:
    // "local-id:abc" gives "abc", while "local-id:" alone gives an empty result. Callers read
    // empty as a refusal.
    if (!text.starts_with(prefix) || text.size() == prefix.size() || text.size() > 200)
        return {};
    return text.substr(prefix.size());
}

json ProfileOf(ServerState& state, const Account& account)
{
    // An account with no social-network id sends null for "fb_uid" here, whereas AccountSections
    // sends the stored string even when it is empty.
    return { { "pl_id", account.id }, { "fb_uid", account.fbUid.empty() ? json(nullptr) : json(account.fbUid) },
        { "name", account.username }, { "xp", 0 }, { "chips", account.chips }, { "last_online_at", "2026-12-28 00:00:00" },
        { "vip_points", 0 }, { "is_online", true }, { "status", 0 }, { "is_guest", AuthTypeOf(account) == AuthGuest },
        { "user_tag", std::to_string(account.id) }, { "avatar_id", account.avatarId },
        { "stats",
            { { "win_streak", 0 }, { "played", account.played }, { "won", account.won }, { "max_chips_won", 0 },
                { "highest_chips", account.chips }, { "num_friends", FriendCount(state, account.id) } } },
        { "league_division_id", -1 } };
}

// "us_4": a player's public profile.
void GetProfile(HandlerContext& context, const json& request)
{
    const auto id = request.find("pl_id");
    // The type is tested before the conversion, so a missing or non-integer id ends as a null
    // account and takes the same refusal as an unknown player.
    Account* account = id != request.end() && id->is_number_integer() ? context.state.accounts.Find(id->get<int>()) : nullptr;
    if (!account) {
        context.Reply({ { "_c", "us_4" }, { "result", 1 } });
        return;
    }
    context.Reply({ { "_c", "us_4" }, { "result", 0 }, { "user", ProfileOf(context.state, *account) } });
}

// "us_30": any avatar of the catalogue, or the default.
void UpdateAvatar(HandlerContext& context, const json& request)
{
    Account* account = context.state.accounts.Find(context.session.profileId);
    const auto avatar = request.find("avatar_id");
    // 0 stands for a missing or non-integer avatar. It is neither -1 nor within 1 to 12, so the
    // range test below refuses it without a separate branch.
    const int id = avatar != request.end() && avatar->is_number_integer() ? avatar->get<int>() : 0;
    if (!account || (id != -1 && (id < 1 || id > AvatarCount))) {
        context.Reply({ { "_c", "us_30" }, { "result", 1 } });
        return;
    }
    account->avatarId = id;
    context.Reply({ { "_c", "us_30" }, { "result", 0 }, { "avatar_id", id } });
}

// "re_6": a new name of 3 to 32 characters, for the rename cost in gems.
void ChangeUsername(HandlerContext& context, const json& request)
{
    Account* account = context.state.accounts.Find(context.session.profileId);
    const auto name = request.find("username");
    // size() counts bytes, so the upper bound is 32 * 4 = 128, room for 32 characters at UTF-8's
    // maximum of four bytes each. The tests run left to right, so the name is only read once it is
    // known to be a string.
    const bool valid = name != request.end() && name->is_string() && name->get_ref<const std::string&>().size() >= 3
        && name->get_ref<const std::string&>().size() <= 32 * 4;
    if (!account || !valid || account->gems < account->usernameUpdateCost) {
        context.Reply({ { "_c", "re_6" }, { "result", 1 } });
        return;
    }
    // The current price is charged before it is replaced: an account whose price is 0 pays nothing
    // now and 20 gems the next time. The balance was compared with this same price above, so it
    // cannot go below zero here.
    account->gems -= account->usernameUpdateCost;
    account->username = name->get<std::string>();
    account->usernameUpdateCost = RenameCost;
    context.Reply({ { "_c", "re_6" }, { "result", 0 }, { "username_update_cost", account->usernameUpdateCost },
        { "username", account->username } });
}

// "re_7": a guest takes a social-network identity that no other account holds.
void LinkFacebook(HandlerContext& context, const json& request)
{
    Account* account = context.state.accounts.Find(context.session.profileId);
    const auto data = request.find("fb_data");
    const std::string uid = data != request.end() && data->is_object() ? data->value("uid", "") : "";
    if (!account || uid.empty()) {
        context.Reply({ { "_c", "re_7" }, { "result", 1 } });
        return;
    }
    // An account that already has either identity, and a uid that some account already holds, get
    // the same code. Nothing has been changed at this point, so a refusal leaves the balance
    // alone.
    if (AuthTypeOf(*account) != AuthGuest || context.state.accounts.ForFacebookUser(uid)) {
        context.Reply({ { "_c", "re_7" }, { "result", LinkAlreadyHasAccount } });
        return;
    }
    // Storing the uid is what stops AuthTypeOf from returning AuthGuest, so a repeated request, or
    // a later "re_8", is refused above and earns no second reward.
    account->fbUid = uid;
    account->guest = false;
    account->chips += LinkReward;
    context.Reply({ { "_c", "re_7" }, { "result", 0 }, { "link_reward", LinkReward }, { "fb_uid", uid } });
}

// "re_8": a guest takes an identity-service user that no other account holds.
void LinkFirebase(HandlerContext& context, const json& request)
{
    Account* account = context.state.accounts.Find(context.session.profileId);
    // The default is a JSON null, which IdentityUserOf turns into an empty string, so a missing
    // token and a malformed one share the refusal below.
    const std::string uid = IdentityUserOf(request.value("fire_token", json()));
    if (!account || uid.empty()) {
        context.Reply({ { "_c", "re_8" }, { "result", 1 } });
        return;
    }
    if (AuthTypeOf(*account) != AuthGuest || context.state.accounts.ForFirebaseUser(uid)) {
        context.Reply({ { "_c", "re_8" }, { "result", LinkAlreadyHasAccount } });
        return;
    }
    // Works as in LinkFacebook: from here on the account is no longer a guest, and a second link
    // of either kind is refused. The log line names the profile but not the identity user.
    account->fireUid = uid;
    account->guest = false;
    account->chips += LinkReward;
    std::clog << "devserver: profile " << account->id << " linked to an identity account" << std::endl;
    context.Reply({ { "_c", "re_8" }, { "result", 0 }, { "link_reward", LinkReward } });
}

// "rf_1": another player's referral code; the reward waits among the unclaimed rewards.
void ClaimReferral(HandlerContext& context, const json& request)
{
    // The first read defaults to a JSON value so that its type can be tested; reading a number
    // straight into a string would throw. Anything that is not a string becomes an empty code,
    // which matches no account.
    const std::string code = request.value("code", json("")).is_string() ? request.value("code", "") : "";
    bool known = false;
    // The code is compared with the one each stored account would have, leaving out the caller's
    // own: with account 42 present, "QB42" is accepted from profile 7 and refused from profile 42.
    for (int id : context.state.accounts.Ids())
        known = known || (id != context.session.profileId && code == "QB" + std::to_string(id));
    context.Reply({ { "_c", "rf_1" }, { "result", known ? 0 : ReferralCodeInvalid } });
}

// The administrators' codes: refused, and logged, for anyone else. Nothing is answered:
// an "ad_1" sent back would reach the client as an announcement.
Handler AdminOnly(const char* code, Handler handler)
{
    // Only the pointer to the code is captured, so it must outlive the handler, as a string
    // literal does.
    return [code, handler](HandlerContext& context, const json& request) {
        // The account is looked up on every request, not at registration, so the decision follows
        // the state at the time of the call.
        Account* account = context.state.accounts.Find(context.session.profileId);
        if (!account || !IsAdmin(context.state, *account)) {
            std::clog << "devserver: refused " << code << " from profile " << context.session.profileId << ", not an administrator"
                      << std::endl;
            return;
        }
        handler(context, request);
    };
}

// Addresses the message to every stored account, the administrator who asked included.
void ToEveryone(HandlerContext& context, const json& message)
{
    for (int id : context.state.accounts.Ids())
        context.SendTo(id, message);
}

// "ad_1": the announcement goes to every signed-in player.
void Broadcast(HandlerContext& context, const json& request)
{
    // A missing or non-string field becomes an empty string, so the announcement still goes out,
    // for example with a message and no title.
    auto text = [&](const char* key) {
        const auto value = request.find(key);
        return value != request.end() && value->is_string() ? value->get<std::string>() : std::string();
    };
    ToEveryone(context, { { "_c", "ad_1" }, { "title", text("title") }, { "message", text("message") } });
}

// "ad_3": the players are told of the break; this server keeps running.
void PauseServer(HandlerContext& context, const json&)
{
    std::clog << "devserver: pause asked by an administrator" << std::endl;
    ToEveryone(context, { { "_c", "sy_5" }, { "chips", 0 } });
}

void UpdateServer(HandlerContext& context, const json&)
{
    std::clog << "devserver: update asked by an administrator; nothing to update here" << std::endl;
    context.Reply({ { "_c", "ad_2" }, { "result", 0 } });
}

// Lists ids 1 to 12 with textures "Avatar-1" to "Avatar-12". UpdateAvatar checks against the same
// AvatarCount, so raising it extends both; the default, -1, is accepted there but not listed here.
json AvatarCatalogue()
{
    json avatars = json::array();
    for (int id = 1; id <= AvatarCount; ++id)
        avatars.push_back({ { "id", id }, { "texture_name", "Avatar-" + std::to_string(id) }, { "price", 0 },
            { "price_currency", "USD" }, { "order", id } });
    return avatars;
}

}

// Picks the account in a fixed order: identity token, social-network uid, then device. An identity
// user with no linked account creates nothing and falls through to the next step, while an unknown
// social-network uid gets an account of its own, so the device's account is not used then.
Account& AccountForDeviceCheck(ServerState& state, const std::string& deviceId, const json& request)
{
    if (const auto fire = request.find("fire_data"); fire != request.end() && fire->is_object()) {
        const std::string uid = IdentityUserOf(fire->value("fire_token", json()));
        // The user named by the token must also equal the "fire_uid" sent beside it; a mismatch is
        // not an error, and the search goes on with the social-network data.
        if (Account* linked = state.accounts.ForFirebaseUser(uid); linked && uid == fire->value("fire_uid", ""))
            return *linked;
    }
    if (const auto facebook = request.find("fb_data"); facebook != request.end() && facebook->is_object()) {
        const std::string uid = facebook->value("uid", "");
        if (Account* linked = state.accounts.ForFacebookUser(uid))
            return *linked;
        if (!uid.empty())
            return state.accounts.CreateForFacebookUser(uid, facebook->value("name", ""));
    }
    return state.accounts.ForDevice(deviceId);
}

json AccountSections(const Account& account, ServerState& state)
{
    json sections = { { "auth_type", AuthTypeOf(account) }, { "fb_uid", account.fbUid },
        { "has_firebase_user", !account.fireUid.empty() }, { "avatar_id", account.avatarId },
        { "username_update_cost", account.usernameUpdateCost }, { "avatars", AvatarCatalogue() },
        { "referral",
            { { "id", account.id }, { "max_users", ReferralUsers }, { "users_claimed", 0 },
                { "reward_per_user", ReferralRewardPerUser }, { "max_days", 7 }, { "tables_required", 3 },
                { "code", ReferralCode(account) } } } };
    // The key is left out for everyone else rather than sent as false. It only informs the client:
    // AdminOnly repeats the test on each request.
    if (IsAdmin(state, account))
        sections["__ad"] = true;
    return sections;
}

void RegisterAccountHandlers(HandlerRegistry& registry)
{
    registry.Add("us_18", SignedIn(UpdateSettings));
    registry.Add("us_15", SignedIn(ContactUs));
    registry.Add("us_34", SignedIn(DeleteAccount));
    registry.Add("us_4", SignedIn(GetProfile));
    registry.Add("us_30", SignedIn(UpdateAvatar));
    registry.Add("re_6", SignedIn(ChangeUsername));
    registry.Add("re_7", SignedIn(LinkFacebook));
    registry.Add("re_8", SignedIn(LinkFirebase));
    registry.Add("rf_1", SignedIn(ClaimReferral));
    // SignedIn is the outer wrapper, so a session that is not signed in is dropped before
    // AdminOnly can log a refusal.
    registry.Add("ad_1", SignedIn(AdminOnly("ad_1", Broadcast)));
    registry.Add("ad_2", SignedIn(AdminOnly("ad_2", UpdateServer)));
    registry.Add("ad_3", SignedIn(AdminOnly("ad_3", PauseServer)));
}

}

#pragma once

#include "devserver/HandlerRegistry.h"

namespace devserver {

// One registration function per family of codes, each in its own file.
void RegisterSignInHandlers(HandlerRegistry& registry);
void RegisterSystemHandlers(HandlerRegistry& registry);
void RegisterGameHandlers(HandlerRegistry& registry);
void RegisterLobbyHandlers(HandlerRegistry& registry);
void RegisterProgressionHandlers(HandlerRegistry& registry);
void RegisterAccountHandlers(HandlerRegistry& registry);
void RegisterEconomyHandlers(HandlerRegistry& registry);
void RegisterTableFlowHandlers(HandlerRegistry& registry);
void RegisterSocialHandlers(HandlerRegistry& registry);
void RegisterInboxHandlers(HandlerRegistry& registry);
void RegisterTableSocialHandlers(HandlerRegistry& registry);
void RegisterLeagueHandlers(HandlerRegistry& registry);

// The reply to a successful authorization: the account and every feature's starting state.
nlohmann::json AuthorizeReply(const Account& account, ServerState& state);
// The account a device check names: the one linked to its identity-service or social
// user when there is one, a new one for a social user, else the device's guest.
Account& AccountForDeviceCheck(ServerState& state, const std::string& deviceId, const nlohmann::json& request);
// The authorize reply's account parts: how it signs in, its links, avatar, rename cost,
// the avatar catalogue, the referral programme and the administrator's mark.
nlohmann::json AccountSections(const Account& account, ServerState& state);
// The authorize reply's "saloons": the lobby's catalogue.
nlohmann::json LobbySections(ServerState& state);
// The saloons and their templates, made on first use (handlers/LobbyHandlers.cpp).
class Lobby;
Lobby& LobbyOf(ServerState& state);
// The authorize reply's progression parts, keyed as the reply keys them ("xp", "levels", ...).
nlohmann::json ProgressionSections(const Account& account, ServerState& state);
// The authorize reply's "friends" and "pending_freq".
nlohmann::json FriendsSections(const Account& account, ServerState& state);
// The authorize reply's "inbox" and "announcements".
nlohmann::json InboxSections(const Account& account, ServerState& state);
// The weekly league, made on first use (handlers/LeagueHandlers.cpp).
class League;
League& LeagueOf(ServerState& state);
// A game of a player ended: its XP and whatever else progresses with it.
void GameFinished(HandlerContext& context, int profileId, bool won);
// The authorize reply's "gift_list": the gifts players send each other at a table.
nlohmann::json GiftCatalogue();
// Tables of two guests (handlers/GuestTables.cpp). TellTable sends a message to the
// caller and to the other guest at its table, when one sits there.
class GinTable;
void TellTable(HandlerContext& context, const GinTable& table, nlohmann::json message);
// A match ended by the move of the caller, at `seat`: it counts for both players, the
// other guest included when one sits at the table.
void CountFinishedMatch(HandlerContext& context, const GinTable& table, int seat);
// "lo_3" for a table no saloon lists: the guest takes the empty seat at the inviter's
// table, or is refused; false when no host waits at a table of that id.
bool JoinInvitersTable(HandlerContext& context, const Account& guest, int tableId);
// "tb_2": the caller gets up; the other guest at its table is told.
void LeaveTable(HandlerContext& context);

}

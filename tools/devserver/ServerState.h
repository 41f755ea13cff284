#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// One account the server knows. Guests are made by the device check and kept,
// by device id, for the life of the process.
struct Account {
    int id { 0 };
    std::string deviceId;
    std::string username;
    bool guest { true };
    std::string authKey;   // issued by the last device check, the "pre" of the proof
    std::string channelId; // issued by the last authorization, sent back by reconnect
    int64_t chips { 5000 };
    int gems { 10 };
    int prefs { 63 }; // the settings word, kept by "us_18"
    int avatarId { -1 };
    int usernameUpdateCost { 0 }; // the first rename is free
    std::string fbUid;   // the social-network user linked by "re_7"
    std::string fireUid; // the identity-service user linked by "re_8"
    int played { 0 };
    int won { 0 };
};

class Accounts final {
public:
    Account& ForDevice(std::string_view deviceId);
    Account* Find(int profileId);
    // Forgets the account; false when there is none.
    bool Remove(int profileId);
    // The account linked to that outside user, or null.
    Account* ForFacebookUser(std::string_view fbUid);
    Account* ForFirebaseUser(std::string_view fireUid);
    // A new account for a social-network user who has none yet.
    Account& CreateForFacebookUser(std::string_view fbUid, std::string_view name);
    std::vector<int> Ids() const;

private:
    std::map<std::string, int, std::less<>> _byDevice;
    std::map<int, Account> _byId;
    int _nextId { 1000 };
};

// Per connection: who is signed in on it.
struct Session {
    uint64_t connectionId { 0 };
    int profileId { 0 };
    bool authorized { false };
    // Lobby: the saloon joined and the game template queued for (0: none).
    int saloonId { 0 };
    int matchMakingTemplateId { 0 };
};

// Everything the handlers share, guarded by the server's lock.
class GinTable;
class Lobby;
class Progression;
class League;
class Economy;

struct ServerState {
    std::string proofKey;
    Accounts accounts;
    // The game table of each signed-in profile (game/GameHandlers.cpp).
    std::map<int, std::shared_ptr<GinTable>> tables;
    int nextTableId { 1 };
    // The saloons, their templates and the other players' tables (handlers/LobbyHandlers.cpp).
    std::shared_ptr<Lobby> lobby;
    // Levels, challenges, leagues, friends and the inbox (handlers/ProgressionHandlers.cpp).
    std::shared_ptr<Progression> progression;
    // The weekly league and each player's place in it (handlers/LeagueHandlers.cpp).
    std::shared_ptr<League> league;
    // The shop, the piggy banks and each account's orders (handlers/EconomyHandlers.cpp).
    std::shared_ptr<Economy> economy;
    // The device whose account is the administrator's; none when empty.
    std::string adminDeviceId;
    // Seconds the client waits before asking for a bot ("b_d" of the authorize reply).
    int botDelay { 5 };
    // How many chat lines and emojis each profile has sent at its table, so the bot
    // answers every other one (handlers/TableSocialHandlers.cpp).
    std::map<int, int> tableBanter;
};

// Random lowercase hexadecimal text for keys and channel ids.
std::string RandomHex(size_t bytes);

}

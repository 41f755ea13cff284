/*
 * Turns a screen key into its name through a table indexed by the key's number.
 */
#include "ui/ViewKey.h"

#include <array>
#include <cstddef>

namespace qb {

const char* ViewKeyName(ViewKey key)
{
    // The order must follow the enum's numbers, since nothing else ties a name to its key. A new
    // key needs its name at the same position and a larger ViewKeyCount; with too few names the
    // last entries would be null pointers.
    static constexpr std::array<const char*, ViewKeyCount> names {
        "Unassigned",
        "Alert",
        "Lobby",
        "Login",
        "Table",
        "Settings",
        "SendFeedback",
        "Profile",
        "EndGame",
        "DailyBonus",
        "Shop",
        "LevelUp",
        "Welcome",
        "InviteFriend",
        "OfferWall",
        "FreeCoins",
        "Test",
        "Challenges",
        "Toast",
        "Xp",
        "Leaderboard",
        "Lottery",
        "WelcomeBack",
        "CurrencyAddedView",
        "RateUs",
        "Friends",
        "Referral",
        "Inbox",
        "PiggyBank",
        "WatchAndEarn",
        "WelcomeToLeagues",
        "LeagueResult",
        "LeagueStarted",
        "LeagueSummary",
        "LuckyWheel",
        "RewardCenter",
        "Reward",
        "Vip",
        "Gifts",
        "Disconnected",
        "SaveProgress",
        "Purchased",
        "FriendRequest",
        "Reconnect",
        "NetworkLost",
        "Tutorial",
        "NotEnoughChips",
        "AdminPanel",
        "SelectAvatar",
        "Loader",
        "UnclaimedReward",
        "UpdateUsername",
        "LeagueLeaderboard",
        "PiggyBroken",
        "Faq",
        "InvitePlayers",
        "GameRequest",
    };
    // Lobby is 2 and gives names[2]; 57 or -1 fails the range check and gives an empty string.
    auto index = static_cast<int32_t>(key);
    return index >= 0 && index < ViewKeyCount ? names[static_cast<std::size_t>(index)] : "";
}

}

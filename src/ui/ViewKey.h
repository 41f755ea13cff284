#pragma once

#include <cstdint>

namespace qb {

// The screen keys. Unassigned means no key; SendFeedback, EndGame, InviteFriend,
// OfferWall, LeagueStarted and NetworkLost are carried by no screen.
enum class ViewKey : int32_t {
    Unassigned = 0,
    Alert = 1,
    Lobby = 2,
    Login = 3,
    Table = 4,
    Settings = 5,
    SendFeedback = 6,
    Profile = 7,
    EndGame = 8,
    DailyBonus = 9,
    Shop = 10,
    LevelUp = 11,
    Welcome = 12,
    InviteFriend = 13,
    OfferWall = 14,
    FreeCoins = 15,
    Test = 16,
    Challenges = 17,
    Toast = 18,
    Xp = 19,
    Leaderboard = 20,
    Lottery = 21,
    WelcomeBack = 22,
    CurrencyAddedView = 23,
    RateUs = 24,
    Friends = 25,
    Referral = 26,
    Inbox = 27,
    PiggyBank = 28,
    WatchAndEarn = 29,
    WelcomeToLeagues = 30,
    LeagueResult = 31,
    LeagueStarted = 32,
    LeagueSummary = 33,
    LuckyWheel = 34,
    RewardCenter = 35,
    Reward = 36,
    Vip = 37,
    Gifts = 38,
    Disconnected = 39,
    SaveProgress = 40,
    Purchased = 41,
    FriendRequest = 42,
    Reconnect = 43,
    NetworkLost = 44,
    Tutorial = 45,
    NotEnoughChips = 46,
    AdminPanel = 47,
    SelectAvatar = 48,
    Loader = 49,
    UnclaimedReward = 50,
    UpdateUsername = 51,
    LeagueLeaderboard = 52,
    PiggyBroken = 53,
    Faq = 54,
    InvitePlayers = 55,
    GameRequest = 56,
};

inline constexpr int ViewKeyCount = 57;

// The key's name as written above ("Lobby"), or "" for a number outside the table.
const char* ViewKeyName(ViewKey key);

}

/*
 * Gives each action code a named constant, so that code which sends or handles messages need not
 * repeat the text. A code is a family prefix, an underscore and a number; MessageCode reads one
 * from an incoming message as a string_view that can be compared with these directly. The array
 * All repeats the constants in declaration order for code that has to walk the whole set. The
 * strings are what travels: changing one requires the same change on the server, while renaming a
 * constant does not.
 */
#pragma once

#include <array>
#include <string_view>

namespace qb {

// The action codes of the game-server protocol: each message carries one under "_c".
struct ServerCommands final {
    // The number is part of the code, not an index. This family runs from 1 to 13 without a 2, so
    // a code cannot be worked out from a constant's position.
    static constexpr std::string_view GameStart { "g_1" };
    static constexpr std::string_view GamePass { "g_3" };
    static constexpr std::string_view GameTakeDiscard { "g_4" };
    static constexpr std::string_view GameTakeStack { "g_5" };
    static constexpr std::string_view GameThrow { "g_6" };
    static constexpr std::string_view GameIdle { "g_7" };
    static constexpr std::string_view GameFinish { "g_8" };
    static constexpr std::string_view GameSyncHand { "g_9" };
    // Two-digit numbers start here, and "g_1" is a prefix of "g_10" to "g_13". Codes must be
    // compared whole: a starts-with test for GameStart would also accept this one.
    static constexpr std::string_view GameStreak { "g_10" };
    static constexpr std::string_view GameExtraTime { "g_11" };
    static constexpr std::string_view GameSyncTable { "g_12" };
    static constexpr std::string_view GameFinishOnLeave { "g_13" };
    // The numbers jump from 7 to 10 and from 12 to 20. A gap in this list does not show that the
    // number is free on the server, so a new code has to be agreed there first.
    static constexpr std::string_view TableResumeGame { "tb_1" };
    static constexpr std::string_view TableLeave { "tb_2" };
    static constexpr std::string_view TableGift { "tb_3" };
    static constexpr std::string_view TableGiftTable { "tb_4" };
    static constexpr std::string_view TableGameRequest { "tb_5" };
    static constexpr std::string_view TableChat { "tb_6" };
    static constexpr std::string_view TableEmoji { "tb_7" };
    static constexpr std::string_view TablePlayerLeft { "tb_10" };
    static constexpr std::string_view TableInvitePlayer { "tb_11" };
    static constexpr std::string_view TablePlayerSit { "tb_12" };
    static constexpr std::string_view TableInviteBot { "tb_20" };
    // This family lacks 4, 5, 7, 9 and 10, so a loop over its numbers would produce codes that
    // have no constant here.
    static constexpr std::string_view LobbyGetPlayersInSaloon { "lo_1" };
    static constexpr std::string_view LobbyJoinSaloon { "lo_2" };
    static constexpr std::string_view LobbyJoinTable { "lo_3" };
    static constexpr std::string_view LobbyGetTableList { "lo_6" };
    static constexpr std::string_view LobbyPlayNow { "lo_8" };
    // The five codes from here on all begin with "lo_1", the complete code of
    // LobbyGetPlayersInSaloon, so they too need a whole-string comparison.
    static constexpr std::string_view LobbyJoinMatchMaking { "lo_11" };
    static constexpr std::string_view LobbyMatchMakingFound { "lo_12" };
    static constexpr std::string_view LobbyLeaveMatchMaking { "lo_13" };
    static constexpr std::string_view LobbyMatchWithBot { "lo_14" };
    static constexpr std::string_view LobbyPlayerReadyInMatchMaking { "lo_15" };
    // The largest family, with 26 codes between 0 and 43. Zero is a real number here and in the
    // "re_" family, so it cannot stand for a missing code; MessageCode uses an empty string for
    // that, which equals none of these constants.
    static constexpr std::string_view UserPreAuth { "us_0" };
    static constexpr std::string_view UserAuthorize { "us_2" };
    static constexpr std::string_view UserRefreshChips { "us_3" };
    static constexpr std::string_view UserGetProfile { "us_4" };
    static constexpr std::string_view UserRefreshGems { "us_5" };
    static constexpr std::string_view UserSendFriendRequest { "us_6" };
    static constexpr std::string_view UserRemoveFriend { "us_8" };
    static constexpr std::string_view UserGetXp { "us_9" };
    static constexpr std::string_view UserFriendStatusChanged { "us_12" };
    static constexpr std::string_view UserClaimReward { "us_13" };
    static constexpr std::string_view UserGetRewards { "us_14" };
    static constexpr std::string_view UserContactUs { "us_15" };
    static constexpr std::string_view UserUpdateSettings { "us_18" };
    // "us_2", the code of UserAuthorize, is a prefix of this code and the next two. A prefix match
    // would take a friend-request message for an authorization.
    static constexpr std::string_view UserConfirmFriendRequest { "us_23" };
    static constexpr std::string_view UserDenyFriendRequest { "us_24" };
    static constexpr std::string_view UserGetFriendRequests { "us_25" };
    // The codes in the thirties all begin with "us_3", which is UserRefreshChips on its own.
    static constexpr std::string_view UserUpdateAvatar { "us_30" };
    static constexpr std::string_view UserUnlockVault { "us_32" };
    static constexpr std::string_view UserDeleteAccount { "us_34" };
    static constexpr std::string_view UserBreakPiggy { "us_36" };
    static constexpr std::string_view UserPiggyProgress { "us_37" };
    static constexpr std::string_view UserClaimDailyBonus { "us_38" };
    static constexpr std::string_view UserSpinLuckyWheel { "us_39" };
    static constexpr std::string_view UserWatchWinRewarded { "us_40" };
    static constexpr std::string_view UserLuckyWheelProgress { "us_42" };
    static constexpr std::string_view UserClaimDailyBonusAdReward { "us_43" };
    // Runs from 0 to 8 without a gap.
    static constexpr std::string_view RegisterCheckDeviceUser { "re_0" };
    static constexpr std::string_view RegisterCheckUser { "re_1" };
    static constexpr std::string_view RegisterWithFacebook { "re_2" };
    static constexpr std::string_view RegisterAsGuest { "re_3" };
    static constexpr std::string_view RegisterWithFirebase { "re_4" };
    static constexpr std::string_view RegisterCheckEmailDomain { "re_5" };
    static constexpr std::string_view RegisterChangeUsername { "re_6" };
    static constexpr std::string_view RegisterLinkFacebook { "re_7" };
    static constexpr std::string_view RegisterLinkWithFirebase { "re_8" };
    // Three codes only, numbered 1, 4 and 5.
    static constexpr std::string_view SysPing { "sy_1" };
    static constexpr std::string_view SysReconnect { "sy_4" };
    static constexpr std::string_view SysServerPaused { "sy_5" };
    static constexpr std::string_view IAPCreateOrder { "ia_1" };
    static constexpr std::string_view IAPCancelOrder { "ia_2" };
    // The two stores' purchases are verified under different codes, so the sender has to pick the
    // one for its platform.
    static constexpr std::string_view IAPVerifyAndroidPurchase { "ia_3" };
    static constexpr std::string_view IAPVerifyIOSPurchase { "ia_4" };
    static constexpr std::string_view IAPLogPurchaseAction { "ia_5" };
    static constexpr std::string_view IAPPurchasedMegaSpin { "ia_7" };
    static constexpr std::string_view IAPPurchasedPiggy { "ia_8" };
    // This prefix and the next family's differ in one letter, "che_" against "cha_". Sorting
    // messages by family takes the whole prefix; "ch" alone would mix the two.
    static constexpr std::string_view ChestOpen { "che_1" };
    static constexpr std::string_view ChestUnlock { "che_2" };
    static constexpr std::string_view ChestAdded { "che_3" };
    static constexpr std::string_view ChallengeUpdateProgress { "cha_1" };
    static constexpr std::string_view ChallengeClaimReward { "cha_2" };
    // The underscore separates this family from the league's: "le" begins both, but "le_" does not
    // begin "lea_1". Keep it in any test of the prefix.
    static constexpr std::string_view LevelClaimRewards { "le_1" };
    static constexpr std::string_view LevelGetUnclaimedRewards { "le_2" };
    static constexpr std::string_view LeagueGetProgress { "lea_1" };
    static constexpr std::string_view LeagueGetCups { "lea_2" };
    static constexpr std::string_view LeagueReadLeagueResult { "lea_3" };
    static constexpr std::string_view LeagueDismissWelcome { "lea_4" };
    static constexpr std::string_view LeagueAnnounceFinalization { "lea_5" };
    // Numbered 1 to 4 in sequence.
    static constexpr std::string_view InboxGet { "in_1" };
    static constexpr std::string_view InboxMarkAsRead { "in_2" };
    static constexpr std::string_view InboxDeleteMessage { "in_3" };
    static constexpr std::string_view InboxReadAnnouncement { "in_4" };
    static constexpr std::string_view ReferralClaim { "rf_1" };
    static constexpr std::string_view ReferralGetRecords { "rf_2" };
    // These three share the "ad_" prefix and are numbered from 1 to 3.
    static constexpr std::string_view AdminBroadcast { "ad_1" };
    static constexpr std::string_view AdminUpdateServer { "ad_2" };
    static constexpr std::string_view AdminPauseServer { "ad_3" };
    // The only "mo_" code here, and its number is 2, so a family need not start at 0 or 1.
    static constexpr std::string_view MobileUpdatePushToken { "mo_2" };

    // The size is written out and must grow with each new constant. With 101 entries and a size of
    // 100 the code does not compile; with a size of 101 and only 100 entries it does, and the last
    // element is an empty string_view. That element would equal what MessageCode returns for a
    // message without a code. A constant that is declared above but not added here still compiles,
    // and is simply absent from any walk over the array.
    static constexpr std::array<std::string_view, 100> All {
        GameStart, GamePass, GameTakeDiscard, GameTakeStack,
        GameThrow, GameIdle, GameFinish, GameSyncHand,
        GameStreak, GameExtraTime, GameSyncTable, GameFinishOnLeave,
        TableResumeGame, TableLeave, TableGift, TableGiftTable,
        TableGameRequest, TableChat, TableEmoji, TablePlayerLeft,
        TableInvitePlayer, TablePlayerSit, TableInviteBot, LobbyGetPlayersInSaloon,
        LobbyJoinSaloon, LobbyJoinTable, LobbyGetTableList, LobbyPlayNow,
        LobbyJoinMatchMaking, LobbyMatchMakingFound, LobbyLeaveMatchMaking, LobbyMatchWithBot,
        LobbyPlayerReadyInMatchMaking, UserPreAuth, UserAuthorize, UserRefreshChips,
        UserGetProfile, UserRefreshGems, UserSendFriendRequest, UserRemoveFriend,
        UserGetXp, UserFriendStatusChanged, UserClaimReward, UserGetRewards,
        UserContactUs, UserUpdateSettings, UserConfirmFriendRequest, UserDenyFriendRequest,
        UserGetFriendRequests, UserUpdateAvatar, UserUnlockVault, UserDeleteAccount,
        UserBreakPiggy, UserPiggyProgress, UserClaimDailyBonus, UserSpinLuckyWheel,
        UserWatchWinRewarded, UserLuckyWheelProgress, UserClaimDailyBonusAdReward, RegisterCheckDeviceUser,
        RegisterCheckUser, RegisterWithFacebook, RegisterAsGuest, RegisterWithFirebase,
        RegisterCheckEmailDomain, RegisterChangeUsername, RegisterLinkFacebook, RegisterLinkWithFirebase,
        SysPing, SysReconnect, SysServerPaused, IAPCreateOrder,
        IAPCancelOrder, IAPVerifyAndroidPurchase, IAPVerifyIOSPurchase, IAPLogPurchaseAction,
        IAPPurchasedMegaSpin, IAPPurchasedPiggy, ChestOpen, ChestUnlock,
        ChestAdded, ChallengeUpdateProgress, ChallengeClaimReward, LevelClaimRewards,
        LevelGetUnclaimedRewards, LeagueGetProgress, LeagueGetCups, LeagueReadLeagueResult,
        LeagueDismissWelcome, LeagueAnnounceFinalization, InboxGet, InboxMarkAsRead,
        InboxDeleteMessage, InboxReadAnnouncement, ReferralClaim, ReferralGetRecords,
        AdminBroadcast, AdminUpdateServer, AdminPauseServer, MobileUpdatePushToken,
    };
};

}

/*
 * Names the numeric codes found in server replies as compile-time constants, so that callers
 * compare against a name instead of a literal. Two codes are general; the others come in groups,
 * one for each kind of request, and the name's prefix tells which group a code belongs to. A code
 * can therefore be read only together with the request it answers.
 */
#pragma once

#include <cstdint>

namespace qb {

// Result codes of server replies. From 80008001 up a number means different things in
// different request families, so each dispatcher compares only against its own family.
struct Results final {
    // These two values lie outside the overlapping range, so they cannot be confused with a code
    // of any group below.
    static constexpr int32_t Success = 0;
    static constexpr int32_t Fail = 1;

    static constexpr int32_t JoinMatchMakingSaloonNull = 80008001;
    static constexpr int32_t JoinMatchMakingInvalidTemplate = 80008002;
    static constexpr int32_t JoinMatchMakingInvalidMatchMaker = 80008003;
    static constexpr int32_t JoinMatchMakingSitFailed = 80008004;
    // Similar outcomes do not share a number across groups: too few chips is 80008005 here,
    // 80008002 in JoinGame and 80008001 in PlayerReadyInMatchMaking.
    static constexpr int32_t JoinMatchMakingNotEnoughChips = 80008005;

    static constexpr int32_t IOSVerificationOrderNotFound = 80008001;
    static constexpr int32_t IOSVerificationProductNotFound = 80008002;
    static constexpr int32_t IOSVerificationReceiptError = 80008003;

    static constexpr int32_t LuckyWheelDateNotReady = 80008001;
    static constexpr int32_t LuckyWheelNotEnoughMegaSpins = 80008002;
    static constexpr int32_t LuckyWheelConsumeError = 80008003;
    static constexpr int32_t LuckyWheelNextFreeUpdateError = 80008004;

    static constexpr int32_t LinkWithFirebaseAlreadyHasAccount = 80008001;
    // 80008002 means a used email here but an already linked profile in the Facebook group, so the
    // two link replies need separate handling.
    static constexpr int32_t LinkWithFirebaseEmailAlreadyUsed = 80008002;
    static constexpr int32_t LinkWithFirebaseInvalidEmailDomain = 80008003;

    static constexpr int32_t LinkWithFacebookAlreadyHasAccount = 80008001;
    static constexpr int32_t LinkWithFacebookLinkingProfileIsAlreadyLinkedToOther = 80008002;

    static constexpr int32_t RetryConnectAuthFailure = 80008001;
    static constexpr int32_t RetryConnectUserTimedOut = 80008002;
    static constexpr int32_t RetryConnectUserBanned = 80008003;
    static constexpr int32_t RetryConnectUserNotFound = 80008004;
    static constexpr int32_t RetryConnectMultipleConnection = 80008005;

    static constexpr int32_t ReferralNoProgress = 80008001;
    static constexpr int32_t ReferralClaimerNull = 80008002;
    static constexpr int32_t ReferralClaimerBelowTablesPlayed = 80008003;
    static constexpr int32_t ReferralClaimerProfileTooOld = 80008004;
    static constexpr int32_t ReferralAllRewardsClaimed = 80008005;
    static constexpr int32_t ReferralCodeInvalid = 80008006;
    static constexpr int32_t ReferralTryingOwnCode = 80008007;
    static constexpr int32_t ReferralAlreadyClaimed = 80008008;
    static constexpr int32_t ReferralClaimerUserGuest = 80008009;

    static constexpr int32_t PlayerReadyInMatchMakingNotEnoughChips = 80008001;

    static constexpr int32_t JoinGameGameNotFound = 80008001;
    static constexpr int32_t JoinGameNotEnoughChips = 80008002;
    static constexpr int32_t JoinGameActive = 80008003;
    // The numbering skips 80008004 in this group, so codes must not be worked out by counting
    // positions.
    static constexpr int32_t JoinGameRoomNotFound = 80008005;
    static constexpr int32_t JoinGameFatalError = 80008006;
    static constexpr int32_t JoinGameVipLevelDuel = 80008007;

    static constexpr int32_t StartGameNotEnoughPlayers = 80008002;
    static constexpr int32_t StartGameFakirFound = 80008003;
    // Equal to StartGameFakirFound, so the number alone cannot tell the two apart, and a switch
    // naming both would not compile because of the duplicate case.
    static constexpr int32_t StartGameGameNull = 80008003;
};

}

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace qb {

// What the device-check reply ("re_0") says about the device's account.
struct DeviceUser {
    int ProfileId { 0 };
    std::optional<std::string> FbUid;
    std::optional<std::string> FirebaseUid;
    std::string Username;
    bool IsGuest { false };
    std::string AuthKey;
    std::string SignupSource { "none" }; // a SignUpSource text
};

// The account's part of the authorize reply ("us_2"), in the order it is applied.
struct AuthorizedAccount {
    int AuthType { 0 };
    int64_t Chips { 0 };
    int Gems { 0 };
    int RewardTokens { 0 };
    int Xp { 0 };
    int VipPoints { 0 };
    std::string UserTag;
    std::string AuthorizedChannelId;
    std::optional<nlohmann::json> DailyBonusProgress;
    int Settings { 0 };
    std::optional<nlohmann::json> ReferralProgress;
    std::string LinkedFbUid;
    bool HasLinkedFirebase { false };
    std::string FirebaseSignInProvider;
    int AvatarId { -1 };
    bool IsAdmin { false };
    int TablesPlayed { 0 };
    int UsernameUpdateCost { 0 };
    int Streak { 0 };
    int MoneySpent { 0 };
};

}

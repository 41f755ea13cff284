#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// A profile's trophies in one league division.
struct ProfileLeagueTrophy {
    int32_t divisionId { 0 };
    int32_t count { 0 };

    // Both keys are required.
    static ProfileLeagueTrophy FromJson(const nlohmann::json& json);
    // The entries in order; empty for a missing or empty array. A failing entry is logged
    // and ends the list there.
    static std::vector<ProfileLeagueTrophy> FromJArray(const nlohmann::json* array);
};

// The statistics of a profile. Every key is required: the first one missing or mistyped
// ends the reading, which is logged, and the record keeps what was read.
struct UserStatsData {
    int32_t WinStreak { 0 };
    int32_t TablesPlayed { 0 };
    int64_t TablesWon { 0 };
    int64_t MaxChipsWon { 0 };
    int64_t HighestChips { 0 };
    int32_t NumFriends { 0 };

    // Won over played as a whole percentage, ties to the even neighbour; 0 with nothing played.
    double WinRatio() const;

    static UserStatsData FromJson(const nlohmann::json& json);
};

// A player's public profile from the get-profile reply, the player's own or another's.
// Strict keys end the reading at the first failure (logged); the record keeps what was read.
struct UserProfileData {
    int32_t PlId { 0 };
    std::optional<std::string> FbId;
    std::string Name;
    int32_t Xp { 0 };
    // Read exactly: counts above 2^24 keep their last digits.
    int64_t Chips { 0 };
    std::string LastOnlineAt;
    int32_t VipPoints { 0 };
    bool IsOnline { false };
    int32_t Status { 0 };
    bool IsGuest { false };
    std::optional<std::string> Tag;
    int32_t AvatarId { -1 };
    std::optional<UserStatsData> Stats;
    int32_t LeagueDivisionId { 0 };
    std::optional<std::vector<ProfileLeagueTrophy>> LeagueTrophies;

    // The profile is the signed-in player's own.
    bool IsSelf() const;

    static UserProfileData FromJson(const nlohmann::json& json);
};

}

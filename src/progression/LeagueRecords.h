#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

enum class ProgressChangeDirection { None = 0, Upgrade = 1, Downgrade = 2 };

// Where a rank sits in a division's leaderboard.
enum class LeagueZone { Red = 0, Yellow = 1, Green = 2 };

// One division of the league ladder: a tier with a sub-level, its promotion and demotion
// regions and what it pays.
struct LeagueDivisionData {
    int32_t Id { 0 };
    int32_t Tier { 0 };
    std::optional<std::string> Label;
    int32_t SubLevel { 0 };
    std::string BadgeAsset;
    bool IsInstantPromotable { false };
    int32_t PromoteTier { 0 };
    int64_t PromoteChips { 0 };
    int32_t PromoteRegion { 0 };
    int32_t DemoteTier { 0 };
    int32_t DemoteRegion { 0 };
    bool IsMin { false };
    bool IsMax { false };
    int32_t RewardTokens { 0 };
    int32_t Capacity { 0 };

    // None for a missing object. A key missing or of the wrong kind ends the reading,
    // logged; the record keeps what was read before it.
    static std::optional<LeagueDivisionData> FromJson(const nlohmann::json* json);
    // In order; an element that is not an object ends the list there, logged.
    static std::vector<LeagueDivisionData> FromJArray(const nlohmann::json& array);

    std::string LabelWithTier() const;
    bool IsRankInPromotion(int32_t rank) const { return rank <= PromoteRegion; }
    bool IsRankInDemotion(int32_t rank) const { return int64_t { rank } > int64_t { Capacity } - DemoteRegion; }
    LeagueZone FindZone(int32_t rank) const;
};

// One row of a division's leaderboard.
struct LeagueRankingData {
    int32_t PlId { 0 };
    int64_t Score { 0 };
    int32_t Rank { 0 };
    std::optional<std::string> Name;
    int32_t AvatarId { 0 };

    LeagueRankingData() = default;
    LeagueRankingData(int32_t rank, std::string name, int64_t score) : Score(score), Rank(rank), Name(std::move(name)) {}

    static LeagueRankingData FromJson(const nlohmann::json& json);
    // An absent array gives an empty list; an element that is not an object ends it, logged.
    static std::vector<LeagueRankingData> FromJArray(const nlohmann::json* array);

    bool IsMe() const;
};

// Last week's outcome, kept until the player has seen it.
struct LeagueResultData {
    int32_t Id { 0 };
    int32_t RewardTokens { 0 };
    int32_t Rank { 0 };
    int32_t NextTier { 0 };
    int32_t PrevTier { 0 };
    int64_t Score { 0 };

    static LeagueResultData FromJson(const nlohmann::json& json);

    bool IsPromote() const { return PrevTier < NextTier; }
    bool IsDemote() const { return NextTier < PrevTier; }
    bool IsStay() const { return PrevTier == NextTier; }
};

struct LeagueCup {
    int32_t week { 0 };
    int32_t tier { 0 };

    // Throws on a missing or mistyped key.
    static LeagueCup FromJson(const nlohmann::json& json);
    // An absent array gives an empty list; the first element that fails ends it, logged.
    static std::vector<LeagueCup> FromJArray(const nlohmann::json* array);
};

// Trophies another player won in one division.
struct LeagueTrophy {
    int32_t divisionId { 0 };
    int32_t count { 0 };

    static LeagueTrophy FromJson(const nlohmann::json& json);
    static std::vector<LeagueTrophy> FromJArray(const nlohmann::json* array);
};

}

/*
 * Holds plain records for a chest kind and for a chest the player has. A UserChestData shares its
 * kind through a pointer to const and changes state as its two times are set and the clock passes
 * them.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qb {

// One chest kind of the catalogue.
struct ChestData {
    int32_t Id { 0 };
    int32_t Tier { 0 };
    std::string Name;
    int32_t UnlockDurationInMinutes { 0 };
    float UnlockGemCostPerMinute { 0 };
    int32_t MinChips { 0 };
    int32_t MaxChips { 0 };
    int32_t MinGems { 0 };
    int32_t MaxGems { 0 };
    std::set<int32_t> CanBeDroppedAt;

    // Judged by the lower bound alone, so a range that starts at 0 counts as no chips.
    bool HasChips() const { return MinChips > 0; }
    bool HasGems() const { return MinGems > 0; }
    // Whole hours only: 150 minutes give 2 and 45 give 0.
    int32_t UnlockDurationInHours() const { return UnlockDurationInMinutes / 60; }
    std::string SmallAssetPath() const { return "Sprites/Chests/chest_tier_" + std::to_string(Tier) + "@0,25x"; }
    std::string AssetPath() const { return "Sprites/Chests/chest_tier_" + std::to_string(Tier) + "@0,5x"; }
    std::string LargeAssetPath() const { return "Sprites/Chests/chest_tier_" + std::to_string(Tier); }
    std::string ToString() const;

    static std::shared_ptr<ChestData> FromJson(const nlohmann::json& object);
};

using ChestPtr = std::shared_ptr<const ChestData>;

// One chest the player holds, with its unlock times on the device's clock.
struct UserChestData {
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    // Marks a time that was not given. It compares as earlier than any real time, so ReadyAt must
    // be tested against it before it is compared with the clock.
    static constexpr TimePoint NotSet = TimePoint::min();

    int32_t Id { 0 };
    int32_t ChestId { 0 };
    // Null when GetChest did not find ChestId; UnlockNowCost then returns 0.
    ChestPtr Chest;
    // The slot number that FindUserChestData searches for.
    int32_t Index { 0 };
    TimePoint StartedUnlockAt { NotSet };
    TimePoint ReadyAt { NotSet };
    bool IsNew { false };

    bool IsLocked() const { return StartedUnlockAt == NotSet; }
    bool IsUnlockInProgress() const;
    bool IsReadyToOpen() const;
    std::chrono::milliseconds TimeLeft() const;
    int32_t UnlockNowCost() const;
    std::string ToString() const;

    // The times are the device clock at reading plus the server's relative values.
    static std::shared_ptr<UserChestData> FromJson(const nlohmann::json& object, ChestPtr chest);
};

using UserChestPtr = std::shared_ptr<UserChestData>;

}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

enum class CurrencyType { Chip = 0, Gem = 1, Key = 2 };

// One reward as every reward screen shows it: a reward type ("chip", "gem", "key" or
// "cp" for challenge points) and an amount. Type tests are exact and case-sensitive.
struct GenericReward {
    static constexpr const char* Chip = "chip";
    static constexpr const char* Gem = "gem";
    static constexpr const char* Key = "key";
    static constexpr const char* ChallengePoints = "cp";

    std::string RewardType;
    int64_t Reward { 0 };

    bool IsChip() const { return RewardType == Chip; }
    bool IsGem() const { return RewardType == Gem; }
    bool IsKey() const { return RewardType == Key; }
    // Gems and keys map to their currency; every other type counts as chips.
    qb::CurrencyType CurrencyType() const
    {
        if (IsGem())
            return qb::CurrencyType::Gem;
        if (IsKey())
            return qb::CurrencyType::Key;
        return qb::CurrencyType::Chip;
    }

    static GenericReward CreateReward(int64_t amount, std::string_view rewardType) { return { std::string(rewardType), amount }; }
    static GenericReward CreateChipReward(int64_t amount) { return CreateReward(amount, Chip); }
    static GenericReward CreateKeyReward(int64_t amount) { return CreateReward(amount, Key); }

    bool operator==(const GenericReward&) const = default;
};

}

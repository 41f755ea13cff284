/*
 * Pins the defaults of the argument structs handed to screens, and how rewards are stacked and
 * classified. The reward tests go through the factory functions, so a type text given there is
 * what the type tests and the currency lookup see.
 */
#include "foundation/ViewExtras.h"

#include <gtest/gtest.h>

#include <any>

namespace qb {
namespace {

TEST(ViewExtrasTest, Defaults)
{
    EXPECT_TRUE(AlertExtras {}.IsClosable);
    EXPECT_TRUE(RewardViewExtras {}.AutoCollect);
    const CurrencyAddedExtras added;
    EXPECT_EQ(added.Chips, 0);
    EXPECT_EQ(added.CurrencyAddedLocation, CurrencyAddedLocation::Default);
    EXPECT_FALSE(added.CurrencyWasAdded);
    EXPECT_EQ(NotEnoughChipsViewExtras {}.SuggestedProduct, nullptr);
    const ToastExtras toast("Saved", 2.0f);
    EXPECT_EQ(toast.Message, "Saved");
    EXPECT_EQ(toast.CloseDelay, 2.0f);
}

// Screens keep their argument in a std::any slot.
TEST(ViewExtrasTest, RewardsComeOffTheTopOfTheStack)
{
    RewardViewExtras extras;
    extras.Rewards.push(GenericReward::CreateChipReward(100));
    extras.Rewards.push(GenericReward::CreateKeyReward(2));
    const std::any slot = extras;
    // A copy is taken because the slot is const and pop changes the stack. The key reward was
    // pushed last, so it comes off first.
    auto rewards = std::any_cast<const RewardViewExtras&>(slot).Rewards;
    EXPECT_EQ(rewards.top(), (GenericReward { "key", 2 }));
    rewards.pop();
    EXPECT_EQ(rewards.top(), (GenericReward { "chip", 100 }));
}

struct RewardTypeCase {
    const char* type;
    bool chip, gem, key;
    CurrencyType currency;
};

void PrintTo(const RewardTypeCase& c, std::ostream* out) { *out << '"' << c.type << '"'; }

class GenericRewardTypeTest : public testing::TestWithParam<RewardTypeCase> {};

TEST_P(GenericRewardTypeTest, TestsAndCurrency)
{
    const auto reward = GenericReward::CreateReward(5, GetParam().type);
    EXPECT_EQ(reward.IsChip(), GetParam().chip);
    EXPECT_EQ(reward.IsGem(), GetParam().gem);
    EXPECT_EQ(reward.IsKey(), GetParam().key);
    EXPECT_EQ(reward.CurrencyType(), GetParam().currency);
}

// Type texts are matched exactly, including case: "Gem" passes none of the three tests. An
// unmatched type still reports Chip as its currency, so CurrencyType() alone doesn't prove that a
// reward is chips.
INSTANTIATE_TEST_SUITE_P(Types, GenericRewardTypeTest,
    testing::Values(RewardTypeCase { "chip", true, false, false, CurrencyType::Chip },
        RewardTypeCase { "gem", false, true, false, CurrencyType::Gem },
        RewardTypeCase { "key", false, false, true, CurrencyType::Key },
        RewardTypeCase { "cp", false, false, false, CurrencyType::Chip },
        RewardTypeCase { "Gem", false, false, false, CurrencyType::Chip }));

}
}

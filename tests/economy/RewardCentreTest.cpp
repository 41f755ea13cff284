// Rewards held by the server and claimed one at a time, and the reward centre's vaults
// bought with keys, as a player taps them.
#include "economy/rewards/RewardCenterView.h"
#include "economy/rewards/RewardManager.h"
#include "engine/BuildScope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/UnclaimedRewardData.h"
#include "support/UiInput.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// The currency and the type tests can disagree: "cp" gives the currency Chip while IsChip is
// false. Code that must tell challenge points from chips therefore cannot go by the currency
// alone.
TEST(GenericRewardTypes, ChallengePointsAndUnknownTypesCountAsChipsWithNoTypeTest)
{
    struct Case {
        const char* type;
        CurrencyType currency;
        bool chip, gem, key;
    };
    // The capital in "Gem" is deliberate: types are matched by exact case, so it counts as unknown
    // and falls back to Chip with all three tests false.
    for (const auto& [type, currency, chip, gem, key] : { Case { "chip", CurrencyType::Chip, true, false, false },
             Case { "gem", CurrencyType::Gem, false, true, false }, Case { "key", CurrencyType::Key, false, false, true },
             Case { "cp", CurrencyType::Chip, false, false, false }, Case { "Gem", CurrencyType::Chip, false, false, false } }) {
        const auto reward = GenericReward::CreateReward(5, type);
        EXPECT_EQ(reward.CurrencyType(), currency) << type;
        EXPECT_EQ(reward.IsChip(), chip) << type;
        EXPECT_EQ(reward.IsGem(), gem) << type;
        EXPECT_EQ(reward.IsKey(), key) << type;
    }
}

// The upper reward of 3000000000 is beyond a signed 32-bit integer (2147483647), so each vault
// also checks that the amount is kept in a wider type.
json Vault(int id, const char* color, int tokens) { return { { "id", id }, { "color", color }, { "reward_min", 5000 }, { "reward_max", 3000000000 }, { "tokens", tokens } }; }

// Open sets the keys and vaults and shows the screen, Rows reads back what it built, and
// RewardShown gives what was handed to the reward screen. Keys and vaults live in singletons, so a
// test sets both through Open instead of relying on what was there.
class RewardCentreTest : public EconomyFixture {
protected:
    void AddScreens() override
    {
        AddScreen(ViewKey::UnclaimedReward, rig.popups);
        view = BuildRewardCenterView(rig.popups);
        rig.navigator->AddView(view);
    }
    void Open(int keys, json vaults)
    {
        // Keys and vaults are both in place before the screen opens, so its first rows are already
        // built from the right balance.
        UserManager::Instance()->SetRewardTokens(keys);
        RewardManager::Instance()->Init(vaults);
        rig.navigator->Show(ViewKey::RewardCenter);
        Step();
        Settle();
    }
    // Collects the rows that are still alive, in the container's order. A destroyed row can still
    // be listed as a child and would distort the count. Fetch the rows again after the keys or
    // vaults change, because older pointers may belong to replaced rows.
    std::vector<VaultItem*> Rows() const
    {
        std::vector<VaultItem*> rows;
        for (size_t i = 0; i < view->vaultContainer->Owner()->ChildCount(); ++i)
            if (auto* row = view->vaultContainer->Owner()->Child(i)->GetComponent<VaultItem>(); row && !row->Owner()->IsDestroyed())
                rows.push_back(row);
        return rows;
    }
    // Null as long as no reward has been shown, which the failed unlock relies on.
    const RewardViewExtras* RewardShown() const { return ExtrasOf<RewardViewExtras>(ViewKey::Reward); }

    RewardCenterView* view { nullptr };
};

TEST_F(RewardCentreTest, UnlockIsOfferedForTheKeysHeldAndAnUnlockSpendsThemAndShowsTheChips)
{
    // Holding exactly the price is enough: 5 keys unlock the vault for 5 but not the one for 10.
    Open(5, json::array({ Vault(1, "Bronze", 5), Vault(2, "Silver", 10) }));
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->buttonUnlock->Interactable());
    EXPECT_FALSE(rows[1]->buttonUnlock->Interactable());
    EXPECT_EQ(rows[0]->textRangeMin->GetText(), "5K - ");
    EXPECT_EQ(view->textKeys->GetText(), "5");

    TapAt(ScreenCenterOf(rows[0]->buttonUnlock->Owner()));
    ASSERT_EQ(Sent("us_32").size(), 1u);
    EXPECT_EQ(Sent("us_32")[0].at("vault_id"), 1);
    // The button goes off before any reply arrives, so a second tap cannot send a second request.
    EXPECT_FALSE(rows[0]->buttonUnlock->Interactable()) << "one press, one request";
    // 5 keys less the price of 5 leaves 0, the same balance the reply carries in tokens.
    Receive({ { "_c", "us_32" }, { "result", 0 }, { "vault_id", 1 }, { "reward", 12000 }, { "tokens", 0 } });
    Step();
    EXPECT_EQ(UserManager::Instance()->RewardTokens(), 0);
    EXPECT_EQ(view->textKeys->GetText(), "0");
    // The rows are fetched anew because the change of keys updates the list; with 0 keys neither
    // vault can be unlocked.
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->buttonUnlock->Interactable());
    EXPECT_FALSE(rows[1]->buttonUnlock->Interactable());
    ASSERT_TRUE(RewardShown());
    ASSERT_EQ(RewardShown()->Rewards.size(), 1u);
    EXPECT_EQ(RewardShown()->Rewards.top(), GenericReward::CreateChipReward(12000));
}

TEST_F(RewardCentreTest, AFailedUnlockLeavesTheKeysAndTheRowDisabledUntilTheKeysChange)
{
    Open(10, json::array({ Vault(1, "Bronze", 5) }));
    TapAt(ScreenCenterOf(Rows()[0]->buttonUnlock->Owner()));
    // A failure carries no balance and no reward, so the keys must stay at 10.
    Receive({ { "_c", "us_32" }, { "result", 80008001 } });
    Step();
    EXPECT_EQ(UserManager::Instance()->RewardTokens(), 10);
    // 10 keys would pay for a vault costing 5; the button is off only because the earlier press
    // disabled it.
    EXPECT_FALSE(Rows()[0]->buttonUnlock->Interactable());
    EXPECT_FALSE(RewardShown());
    // The same number is set again and the row still comes back, so it is the setting of the keys
    // that refreshes the list, not a difference in value.
    UserManager::Instance()->SetRewardTokens(10);
    Step();
    EXPECT_TRUE(Rows()[0]->buttonUnlock->Interactable());
}

TEST_F(RewardCentreTest, EachTierShowsItsPictureAndAnUnknownOneNoneInTheThirdColour)
{
    Open(0, json::array({ Vault(1, "Bronze", 5), Vault(2, "Silver", 5), Vault(3, "Gold", 5), Vault(4, "Platinum", 5) }));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // Each of the first three rows shows only the picture of its own tier. Row 3 equals no tier
    // index, so Platinum must show none.
    for (size_t row = 0; row < 4; ++row)
        for (size_t tier = 0; tier < 3; ++tier)
            EXPECT_EQ(rows[row]->tierPictures[tier]->ActiveSelf(), row == tier) << row << " " << tier;
    // The name's colour has a fallback where the picture has none: an unknown tier takes the last
    // colour, index 2.
    EXPECT_EQ(rows[3]->textName->GetColor(), rows[3]->tierColours[2]);
    EXPECT_EQ(rows[1]->textName->GetColor(), rows[1]->tierColours[1]);
}

TEST_F(RewardCentreTest, ABrokenVaultEndsTheListAndTheCheapestPriceNeverRises)
{
    auto* rewards = RewardManager::Instance();
    // The second vault has only an id, so reading stops there. The Gold vault after it is lost
    // too, and its price of 2 does not count, which leaves 8 as the cheapest.
    rewards->Init(json::array({ Vault(1, "Bronze", 8), { { "id", 2 } }, Vault(3, "Gold", 2) }));
    ASSERT_TRUE(rewards->Vaults);
    EXPECT_EQ(rewards->Vaults->size(), 1u);
    EXPECT_EQ(rewards->MinTokensForVault, 8);
    EXPECT_EQ(rewards->Vaults->front().RewardMax, 3000000000);
    // The lowest price is carried over from one Init to the next: 20 leaves it at 8, and the 3
    // below lowers it.
    rewards->Init(json::array({ Vault(1, "Bronze", 20) }));
    EXPECT_EQ(rewards->MinTokensForVault, 8);
    rewards->Init(json::array({ Vault(1, "Bronze", 3) }));
    EXPECT_EQ(rewards->MinTokensForVault, 3);
}

TEST_F(RewardCentreTest, HeldRewardsAreOfferedOneAtATimeEachAfterThePreviousClaimEnds)
{
    // The second reward has no reward_type on purpose; it is used for the untyped case further
    // down.
    json held = json::array({ { { "id", 7 }, { "reward", 500 }, { "reward_type", "chip" } }, { { "id", 8 }, { "reward", 2 } },
        { { "id", 9 }, { "reward", 1 }, { "reward_type", "key" } } });
    Receive({ { "_c", "us_14" }, { "rewards", held } });
    Step();
    EXPECT_FALSE(IsOpen(ViewKey::UnclaimedReward)) << "offered after a second";
    // Slightly more than the one-second delay, so the offer is due without depending on the exact
    // boundary.
    engine::ManualClock().Advance(1.05);
    ASSERT_TRUE(IsOpen(ViewKey::UnclaimedReward));
    // Three rewards are held, but only the first is offered.
    EXPECT_EQ(ExtrasOf<UnclaimedRewardData>(ViewKey::UnclaimedReward)->Id, 7);

    // The claim's reply brings the reward itself, and the reward screen is filled from it.
    Receive({ { "_c", "us_13" }, { "result", 0 }, { "reward", held[0] } });
    ASSERT_TRUE(RewardShown());
    EXPECT_EQ(RewardShown()->Rewards.top(), GenericReward::CreateChipReward(500));
    EXPECT_TRUE(Sent("us_14").empty());
    // The test runs the callback itself to mark the end of the reward screen. Asking earlier would
    // let the next offer appear while the last reward is still showing.
    RewardShown()->OnCompleteCallback();
    EXPECT_EQ(Sent("us_14").size(), 1u) << "the next is asked for when the reward screen ends";

    Receive({ { "_c", "us_13" }, { "result", 0 }, { "reward", held[1] } });
    EXPECT_EQ(RewardShown()->Rewards.top(), GenericReward::CreateReward(2, "")) << "a reward without a type has none";
    // Both a reply without a rewards key and one with an empty list must count as nothing held.
    Receive({ { "_c", "us_14" } });
    Receive({ { "_c", "us_14" }, { "rewards", json::array() } });
    // The earlier offer may still be open, so it is hidden first; otherwise the last check could
    // not tell it from a new one.
    rig.navigator->Hide(ViewKey::UnclaimedReward);
    engine::ManualClock().Advance(1.05);
    EXPECT_FALSE(IsOpen(ViewKey::UnclaimedReward)) << "nothing held, nothing offered";
}

}
}

// The piggy bank screen as a player sees it, the break request and the cracking screen.
#include "economy/PiggyBankView.h"
#include "engine/BuildScope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "support/UiInput.h"
#include "ui/ProgressBar.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// Open loads a catalogue with one piggy and shows its screen, and the tests then read the widgets
// as a player would see them. The cracking screen is added beside it but is opened only by a
// server message, so the last test does not call Open.
class PiggyBankTest : public EconomyFixture {
protected:
    void AddScreens() override
    {
        piggyView = BuildPiggyBankView(rig.popups);
        rig.navigator->AddView(piggyView);
        broken = BuildPiggyBrokenView(rig.popups);
        rig.navigator->AddView(broken);
    }
    void Open(const json& piggy)
    {
        // The offer has to be loaded before the screen is shown, since a piggy screen without an
        // offer closes itself.
        LoadCatalogue(Catalogue(), piggy);
        rig.navigator->Show(ViewKey::PiggyBank);
        // The tests compare end values such as the fill amount and the label's scale, so the
        // animations must have run out before Open returns.
        for (int i = 0; i < 4; ++i)
            Settle();
    }

    PiggyBankView* piggyView { nullptr };
    PiggyBrokenView* broken { nullptr };
};

TEST_F(PiggyBankTest, ABreakablePiggyShowsItsDepositMinimumAndExtra)
{
    // With a minimum of 100000 and a maximum of 400000, a deposit of 150000 is 50000 above the
    // minimum, which gives 50%, and fills 150000 / 400000 = 0.375 of the picture.
    Open(Piggy(150000));
    EXPECT_TRUE(piggyView->_buttonPurchase->IsInteractable());
    EXPECT_EQ(piggyView->_textBtnPurchase->GetText(), "$4.99");
    EXPECT_EQ(piggyView->textMinDepositValue->GetText(), "100K");
    EXPECT_EQ(piggyView->textMoreChips->GetText(), "50%");
    EXPECT_TRUE(piggyView->offBanner->ActiveSelf());
    EXPECT_FALSE(piggyView->_notEnoughChipsGroup->ActiveSelf());
    EXPECT_FLOAT_EQ(piggyView->_fullPiggy->FillAmount(), 0.375f);
    EXPECT_FLOAT_EQ(piggyView->minimumLine->AnchoredPosition().y, 75);
    EXPECT_EQ(piggyView->textMaxDeposit->GetText(), "Max: 400,000");
    EXPECT_FALSE(piggyView->maxedOutLabel->Owner()->ActiveSelf());
}

TEST_F(PiggyBankTest, OneChipShortItTellsWhatIsMissingAndCannotBeBroken)
{
    // 100000 - 99999 = 1, so the last deposit below the minimum disables the button and hides the
    // extra banner.
    Open(Piggy(99999));
    EXPECT_FALSE(piggyView->_buttonPurchase->IsInteractable());
    EXPECT_TRUE(piggyView->_notEnoughChipsGroup->ActiveSelf());
    EXPECT_EQ(piggyView->_textRequiredChips->GetText(), "1 Chips needed to break!");
    EXPECT_FALSE(piggyView->offBanner->ActiveSelf());
}

TEST_F(PiggyBankTest, AFullPiggyBouncesItsLabelInAfterTheFill)
{
    // 500000 of 400000 would be 1.25; the fill stops at 1.
    Open(Piggy(500000));
    EXPECT_FLOAT_EQ(piggyView->_fullPiggy->FillAmount(), 1);
    EXPECT_TRUE(piggyView->maxedOutLabel->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(piggyView->maxedOutLabel->LocalScale().x, 1);
}

TEST_F(PiggyBankTest, BreakingAsksTheServerThenOrdersThePiggyOrToastsARefusal)
{
    Open(Piggy(150000));
    ASSERT_TRUE(Tap("Break"));
    EXPECT_EQ(SentCount("us_36"), 1u);
    // Any result but 0 tested here is a refusal: the player gets a toast and the screen stays open
    // for another try.
    Receive({ { "_c", "us_36" }, { "result", 1 } });
    EXPECT_EQ(ExtrasOf<ToastExtras>(ViewKey::Toast)->Message, "Piggy is not ready for breaking!");
    EXPECT_TRUE(IsOpen(ViewKey::PiggyBank));
    Receive({ { "_c", "us_36" } }); // no result reads as a failure
    EXPECT_TRUE(Sent("ia_1").empty());
    Receive({ { "_c", "us_36" }, { "result", 0 } });
    // The purchase order goes out only after result 0, and exactly once, although two failed
    // replies came before it.
    const auto orders = Sent("ia_1");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("p_id"), "gin.piggy.1");
    Settle();
    EXPECT_FALSE(IsOpen(ViewKey::PiggyBank));
}

TEST_F(PiggyBankTest, WithoutAnOfferTheScreenClosesItself)
{
    // No catalogue was loaded in this test, so there is no piggy to show.
    rig.navigator->Show(ViewKey::PiggyBank);
    Step();
    EXPECT_FALSE(IsOpen(ViewKey::PiggyBank));
}

TEST_F(PiggyBankTest, FiveQuickTapsCrackThePiggyAndShowTheChipsOnce)
{
    // The server's message alone opens the cracking screen, and its deposit becomes the amount
    // won.
    Receive({ { "_c", "ia_8" }, { "deposit", 250000 } });
    Step();
    ASSERT_TRUE(IsOpen(ViewKey::PiggyBroken));
    EXPECT_EQ(broken->WonAmount, 250000);
    // Two taps more than the five steps: the surplus must neither raise the step count nor open
    // the reward a second time, which the reopened count of 0 confirms.
    for (int tap = 0; tap < 7; ++tap)
        TapAt(ScreenCenterOf(broken->button->Owner()));
    EXPECT_EQ(broken->CurrentStep(), 5);
    Settle();
    Settle();
    EXPECT_FALSE(IsOpen(ViewKey::PiggyBroken));
    const auto* reward = ExtrasOf<RewardViewExtras>(ViewKey::Reward);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Rewards.top().Reward, 250000);
    EXPECT_EQ(rig.navigator->Find<RecordingScreen>(ViewKey::Reward)->reopened, 0);
}

}
}

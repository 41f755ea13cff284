// The daily bonus: its pure rules as tables, and the screen as a player taps it.
#include "economy/CurrencyAddedView.h"
#include "economy/DailyBonusView.h"
#include "engine/BuildScope.h"
#include "engine/Localization.h"
#include "engine/ManualClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/UiInput.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// Checks the daily bonus twice over: its calculations run from tables of values without any
// screen, then the built screen is driven by taps and hand-made server replies. The screen tests
// write the player's record first, show the view, and move the manual clock to let its animations
// run. They read the outcome from three places: the buttons on show, the count of claims in the
// connection's log, and the player's balance and stored record.
struct StatusCase {
    int32_t day;
    DailyBonusStatus status;
};

class DailyBonusStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(DailyBonusStatusTest, DaysAroundTheCurrentDayAreCompletedTodayTomorrowOrNext)
{
    // Only Day is set, so the status follows from the distance to day 3 alone: day 4 is Tomorrow,
    // while days 5 and 9 are both Next.
    DailyBonusProgress progress;
    progress.Day = 3;
    EXPECT_EQ(progress.StatusOf(GetParam().day), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(CurrentDayThree, DailyBonusStatusTest,
    testing::Values(StatusCase { 1, DailyBonusStatus::Completed }, StatusCase { 2, DailyBonusStatus::Completed },
        StatusCase { 3, DailyBonusStatus::Today }, StatusCase { 4, DailyBonusStatus::Tomorrow }, StatusCase { 5, DailyBonusStatus::Next },
        StatusCase { 9, DailyBonusStatus::Next }));

struct PictureCase {
    int32_t day;
    size_t index;
};

class DaySpriteTest : public testing::TestWithParam<PictureCase> {};

TEST_P(DaySpriteTest, DaysFromTheSeventhShareTheLastPictureAndNoDayFallsOutside)
{
    // The index is the day less one, held between 0 and 6 for seven pictures: day 7 gives 6, day 9
    // would give 8 and is held at 6, and day -3 is raised to 0.
    EXPECT_EQ(DaySpriteIndex(GetParam().day, 7), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Days, DaySpriteTest,
    testing::Values(PictureCase { 1, 0 }, PictureCase { 7, 6 }, PictureCase { 9, 6 }, PictureCase { 0, 0 }, PictureCase { -3, 0 }));

struct VipCase {
    int32_t amount;
    std::optional<int32_t> percent;
    int32_t extra;
};

class VipRewardTest : public testing::TestWithParam<VipCase> {};

TEST_P(VipRewardTest, TheExtraIsThePercentageOfTheDayTruncated)
{
    // The fraction is dropped, not rounded: 7 percent of 999 is 69.93 and pays 69. A missing
    // percentage pays nothing, the same as a percentage of 0.
    EXPECT_EQ(GetVipReward({ 1, GetParam().amount, "chip" }, GetParam().percent), GetParam().extra);
}

INSTANTIATE_TEST_SUITE_P(Levels, VipRewardTest,
    testing::Values(VipCase { 1000, 15, 150 }, VipCase { 1000, 7, 70 }, VipCase { 999, 7, 69 }, VipCase { 1000, 0, 0 },
        VipCase { 1000, std::nullopt, 0 }));

TEST(DailyBonusRecordTest, AFailureInTheDaysLeavesARecordWithoutDays)
{
    // The reward has no reward_type while the progress is complete. The parser must not throw
    // here; it gives back a record whose list of days is empty.
    const auto progress = DailyBonusProgress::FromJson(json::parse(
        R"({"rewards": [{"day_index": 1, "reward_amount": 5}], "progress": {"next_available_in": 0, "day_index": 1, "is_reward_ready": true, "is_ad_bonus_collectable": false}})"));
    EXPECT_TRUE(progress.Rewards.empty());
}

class DailyBonusViewTest : public EconomyFixture {
protected:
    // The base class calls this from Build, once the rig exists, so rig.popups and the navigator
    // can be used. The currency screen is registered too, because the collecting test reads the
    // claimed sum from its extras.
    void AddScreens() override
    {
        engine::Localization::Load(engine::Localization::DefaultFolder());
        view = BuildDailyBonusView(rig.popups);
        rig.navigator->AddView(view);
        rig.navigator->AddView(BuildCurrencyAddedView(rig.popups));
    }
    // Day d is worth d * 1000 chips, so day 3 pays 3000. With settle false the opening animation
    // is left under way, for a test that acts in the middle of it.
    void Open(int day, bool ready, bool adBonus, bool settle = true)
    {
        json days = json::array();
        for (int d = 1; d <= 7; ++d)
            days.push_back({ { "day_index", d }, { "reward_amount", d * 1000 }, { "reward_type", "chip" } });
        UserManager::Instance()->DailyBonusProgress = json { { "rewards", days },
            { "progress", { { "next_available_in", 3600000 }, { "day_index", day }, { "is_reward_ready", ready },
                              { "is_ad_bonus_collectable", adBonus } } } };
        Step();
        rig.navigator->Show(ViewKey::DailyBonus);
        Step();
        // Each Settle moves the clock 1.2 seconds, so the screen gets 3.6 seconds to finish
        // opening.
        for (int i = 0; i < 3 && settle; ++i)
            Settle();
    }
    bool Shown(engine::Button* button) const { return button->Owner()->ActiveInHierarchy(); }

    DailyBonusView* view { nullptr };
};

TEST_F(DailyBonusViewTest, CollectingFliesTheRewardAndItsVipBonusThenOffersCloseAndTheAdvert)
{
    Open(3, true, true);
    ASSERT_EQ(view->Items().size(), 7u);
    EXPECT_TRUE(Shown(view->buttonJustCollect));
    EXPECT_FALSE(Shown(view->buttonClose));
    ASSERT_TRUE(Tap("Collect"));
    EXPECT_EQ(SentCount("us_38"), 1u);
    EXPECT_FALSE(Shown(view->buttonJustCollect));
    // The fixture starts the player at 5000 chips, so 3000 for the day and 250 for VIP make the
    // 8250 of the reply. The currency screen must show both parts together, 3250.
    Receive({ { "_c", "us_38" }, { "result", 0 }, { "reward", { { "day_index", 3 }, { "reward_amount", 3000 }, { "reward_type", "chip" } } },
        { "vip_bonus", 250 }, { "user_chips", 8250 } });
    EXPECT_EQ(UserManager::Instance()->Chips(), 8250);
    EXPECT_EQ(ExtrasOf<CurrencyAddedExtras>(ViewKey::CurrencyAddedView)->Chips, 3250);
    EXPECT_FALSE(UserManager::Instance()->DailyBonusProgress->at("progress").at("is_reward_ready").get<bool>());
    // Close stays hidden right after the reply and comes only as the clock moves, within ten steps
    // of 1.2 seconds.
    EXPECT_FALSE(Shown(view->buttonClose));
    for (int i = 0; i < 10 && !Shown(view->buttonClose); ++i)
        Settle();
    EXPECT_TRUE(Shown(view->buttonClose));
    EXPECT_TRUE(Shown(view->buttonWatchAds));
}

TEST_F(DailyBonusViewTest, ADayClaimedBeforeTheButtonsHaveFadedInNeverBringsTheCollectButtonBack)
{
    Open(1, true, true, false);
    engine::ManualClock().Advance(1.6); // the days have grown in, the buttons not yet
    ASSERT_TRUE(Tap(view->Items()[0]->Owner(), "Claim"));
    EXPECT_EQ(SentCount("us_38"), 1u);
    Receive({ { "_c", "us_38" }, { "result", 0 }, { "reward", { { "day_index", 1 }, { "reward_amount", 1000 }, { "reward_type", "chip" } } },
        { "vip_bonus", 0 }, { "user_chips", 6000 } });
    // The collect button is checked after every step, not just at the end, so a button that came
    // up for a while and went again would still fail the test.
    for (int i = 0; i < 10 && !Shown(view->buttonWatchAds); ++i) {
        Settle();
        EXPECT_FALSE(Shown(view->buttonJustCollect)) << "the day is claimed";
    }
    EXPECT_TRUE(Shown(view->buttonClose));
    EXPECT_TRUE(Shown(view->buttonWatchAds));
    EXPECT_FALSE(Shown(view->buttonJustCollect));
    EXPECT_EQ(SentCount("us_38"), 1u);
}

TEST_F(DailyBonusViewTest, AFailedClaimShowsTheCloseButton)
{
    Open(2, true, false);
    ASSERT_TRUE(Tap("Collect"));
    // The reply carries a result other than 0 and no reward. Close has to be there at once,
    // without the clock moving, or the player would be held on the screen.
    Receive({ { "_c", "us_38" }, { "result", 80008001 } });
    EXPECT_TRUE(Shown(view->buttonClose));
    ASSERT_TRUE(Tap("Close"));
    for (int i = 0; i < 3; ++i)
        Settle();
    EXPECT_FALSE(IsOpen(ViewKey::DailyBonus));
}

TEST_F(DailyBonusViewTest, OpenedAfterTheClaimItShowsTheStreakWithTheCloseButtonOnly)
{
    Open(4, false, false);
    EXPECT_TRUE(Shown(view->buttonClose));
    EXPECT_FALSE(Shown(view->buttonJustCollect));
    // Items count from 0, so index 4 is day 5, the day after the current one. Only that day shows
    // the wait; day 6 at index 5 does not.
    EXPECT_TRUE(view->Items()[4]->nextReadyInLabel->ActiveSelf());
    EXPECT_FALSE(view->Items()[5]->nextReadyInLabel->ActiveSelf());
    EXPECT_EQ(view->Items()[0]->textDay->GetText(), "Day 1");
}

}
}

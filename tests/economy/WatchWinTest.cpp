// Watch and win: the ladder's states, the server's answers to a watched advert, and the
// screen loading the current step's advert, showing it on a tap and paying each prize.
#include "economy/watchwin/WatchAndEarnView.h"
#include "economy/watchwin/WatchWinManager.h"
#include "engine/ui/Button.h"
#include "engine/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/AdsManager.h"
#include "platform/LocalAdvertNetwork.h"
#include "support/UiInput.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// The index counts from 0 and the id from 1. Both advert ids carry the index, so each step has its
// own.
json StepJson(int index, const char* type = "chip", int amount = 1000)
{
    return { { "id", index + 1 }, { "index", index }, { "reward_amount", amount }, { "reward_type", type },
        { "android_ad_id", "android-" + std::to_string(index) }, { "ios_ad_id", "ios-" + std::to_string(index) } };
}

// The middle step pays gems and the outer two chips, so a mix-up of steps shows in the prize. The
// current index may lie outside the list of three, as one test needs.
json Ladder(int current, bool completed = false)
{
    return { { "progress", { { "id", 1 }, { "current_step_index", current }, { "renews_in", 7200000 }, { "is_completed", completed } } },
        { "list", json::array({ StepJson(0), StepJson(1, "gem", 5), StepJson(2) }) } };
}

class WatchWinTest : public EconomyFixture {
protected:
    void AddScreens() override
    {
        platform::AdvertNetwork::Install(network);
        view = BuildWatchAndEarnView(rig.popups);
        rig.navigator->AddView(view);
    }
    // The manager gets the ladder before the screen is shown, so the screen has steps to draw from
    // the start. The closing wait gives the advert time to load, and tests can tap straight after
    // Open.
    void Open(const json& ladder)
    {
        AdsManager::Instance()->Init();
        Seconds(1.1);
        watchWin = WatchWinManager::Instance();
        watchWin->Authorized(ladder);
        rig.navigator->Show(ViewKey::WatchAndEarn);
        Step();
        Seconds(1.5);
    }
    void Seconds(double seconds) { engine::ManualClock().Advance(seconds); }
    // Reads the states from the rows on the screen and not from the manager, so a view that misses
    // an update fails the test.
    std::vector<StepperState> States() const
    {
        std::vector<StepperState> states;
        for (auto* row : view->Rows())
            states.push_back(row->_stepperPoint->State());
        return states;
    }
    // Plays the server's answer: the reply is taken by value to add the command name, the same one
    // under which the watched advert is reported, and a frame is run before the checks.
    void Progress(json reply)
    {
        reply["_c"] = "us_40";
        Receive(reply);
        Step();
    }

    // Shared with the advert layer, so the test can still read which units were requested after
    // installing it.
    std::shared_ptr<platform::LocalAdvertNetwork> network { std::make_shared<platform::LocalAdvertNetwork>() };
    WatchAndEarnView* view { nullptr };
    WatchWinManager* watchWin { nullptr };
};

TEST_F(WatchWinTest, RowsBeforeTheCurrentStepAreDoneAndAfterItLockedWithBarsOnlyBetweenRows)
{
    Open(Ladder(1));
    EXPECT_EQ(States(), (std::vector { StepperState::Completed, StepperState::Current, StepperState::Locked }));
    const auto& rows = view->Rows();
    // Bars join neighbouring rows, so the first row has none before it and the last none after it.
    EXPECT_FALSE(rows[0]->_stepperPoint->previousBar->ActiveSelf());
    EXPECT_TRUE(rows[0]->_stepperPoint->nextBar->ActiveSelf());
    EXPECT_FALSE(rows[2]->_stepperPoint->nextBar->ActiveSelf());
    // Step 1 pays 5 gems: the label shows the amount and the second icon, not the first, is the
    // one switched on.
    EXPECT_EQ(rows[1]->_winLabel->GetText(), "5");
    EXPECT_TRUE(rows[1]->icons[1]->ActiveSelf());
    EXPECT_FALSE(rows[1]->icons[0]->ActiveSelf());
    // The current step counts as left: with index 1 of three, steps 1 and 2 remain.
    EXPECT_EQ(watchWin->StepsLeft(), 2);
    EXPECT_EQ(network->LoadRequests().back(), AdsManager::TestAdUnitId) << "the desktop loads the test unit";
    EXPECT_FALSE(view->_textNextAvailableAt->Owner()->ActiveSelf());
}

TEST_F(WatchWinTest, AWatchedAdvertIsReportedAndTheServersStepPaysItsPrize)
{
    Open(Ladder(0));
    auto* watch = view->Rows()[0]->buttonWatch;
    // A tap on a button that can't be used would do nothing, so the test stops here if the advert
    // isn't ready.
    ASSERT_TRUE(watch->Interactable()) << "the advert is loaded";
    EXPECT_EQ(watch->Owner()->GetComponentInChildren<engine::Text>()->GetText(), engine::Localization::Get("WatchWin.Button.Watch"));
    TapAt(ScreenCenterOf(watch->Owner()));
    // Lets the advert play out before the report to the server is counted.
    Seconds(3.5);
    ASSERT_EQ(SentCount("us_40"), 1u);
    // The prize comes from the completed step in the reply and the new position from its next
    // index, so the rows move on from 0 to 1.
    Progress({ { "result", 0 }, { "completed_step", StepJson(0, "chip", 1000) }, { "next_step_index", 1 } });
    ASSERT_TRUE(ExtrasOf<RewardViewExtras>(ViewKey::Reward));
    EXPECT_EQ(ExtrasOf<RewardViewExtras>(ViewKey::Reward)->Rewards.top(), GenericReward::CreateChipReward(1000));
    EXPECT_EQ(States(), (std::vector { StepperState::Completed, StepperState::Current, StepperState::Locked }));

    // The next reply pays a different kind of prize, which shows that the type is read from each
    // completed step.
    Progress({ { "result", 0 }, { "completed_step", StepJson(1, "gem", 5) }, { "next_step_index", 2 } });
    EXPECT_EQ(ExtrasOf<RewardViewExtras>(ViewKey::Reward)->Rewards.top(), GenericReward::CreateReward(5, "gem"));
}

TEST_F(WatchWinTest, TheLastStepCompletesTheLadderAndShowsWhenItRenews)
{
    Open(Ladder(2));
    // The reply has no next index and even says the ladder isn't completed. It is completed
    // because the step just paid, index 2, is the last in the list.
    Progress({ { "result", 0 }, { "completed_step", StepJson(2) }, { "is_completed", false } });
    EXPECT_TRUE(watchWin->IsCompleted());
    EXPECT_EQ(watchWin->StepsLeft(), 0);
    // The round brackets matter: they build three equal entries, where braces would not mean a
    // count.
    EXPECT_EQ(States(), (std::vector(3, StepperState::Completed)));
    ASSERT_TRUE(view->_textNextAvailableAt->Owner()->ActiveSelf());
    EXPECT_FALSE(view->_textNextAvailableAt->GetText().empty());
}

TEST_F(WatchWinTest, AFailedReplyChangesNothingAndAStepMissingFromTheListLoadsNoAdvert)
{
    // Index 7 matches none of the steps 0 to 2, so no row is current and the manager returns null
    // for the step.
    Open(Ladder(7));
    for (auto state : States())
        EXPECT_NE(state, StepperState::Current);
    EXPECT_EQ(watchWin->CurrentStep(), nullptr);
    for (const auto& unit : network->LoadRequests())
        EXPECT_NE(unit, AdsManager::TestAdUnitId) << "no step to watch, no advert";
    // A result other than 0 is a failure: it is logged, the index stays at 7 and no reward screen
    // is opened.
    Progress({ { "result", 80008001 } });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "WatchWin failed with error: 80008001"));
    EXPECT_EQ(watchWin->CurrentStepIndex(), 7);
    EXPECT_FALSE(ExtrasOf<RewardViewExtras>(ViewKey::Reward));
}

}
}

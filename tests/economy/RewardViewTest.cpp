// The reward screen: tiles in stack order, the completion before the collection, and a
// reopening while it shows queued so that no completion action is lost.
#include "economy/RewardView.h"
#include "engine/BuildScope.h"
#include "ui/GenericRewardItem.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// Runs the real reward screen on a hand-driven clock. The tests open it through the navigator's
// reward calls, move time on with Seconds, and compare the tiles and the completions at chosen
// moments.
class RewardViewTest : public EconomyFixture {
protected:
    // Goes straight to the engine's base fixture and builds its own rig, leaving out the economy
    // fixture's setup. TearDown has to skip the same level, or it would take down things that were
    // not set up here.
    void SetUp() override
    {
        EngineTest::SetUp();
        // The scope lasts until SetUp returns, so the view is both built and added to the
        // navigator inside it.
        engine::BuildScope scope;
        rig = NavigatorRig::Create();
        view = BuildRewardView(rig.popups);
        rig.navigator->AddView(view);
    }
    void StartUp() { Step(); }
    void TearDown() override { EngineTest::TearDown(); }

    // Lists the reward types in the container's child order; children without a reward item are
    // passed over.
    std::vector<std::string> TileTypes() const
    {
        std::vector<std::string> types;
        for (size_t i = 0; i < view->_container->ChildCount(); ++i)
            if (auto* tile = view->_container->Child(i)->GetComponent<GenericRewardItem>())
                types.push_back(tile->Reward.RewardType);
        return types;
    }
    void Seconds(double seconds) { engine::ManualClock().Advance(seconds); }

    RewardView* view { nullptr };
};

TEST_F(RewardViewTest, AmountsShowChallengePointsKeysGemsChipsThenCompleteAndClose)
{
    StartUp();
    int completed = 0;
    rig.navigator->RewardAdded(1000, 2, 3, 5, [&] { ++completed; });
    // After 2.5 seconds all four tiles are there and the completion has run. The second check,
    // after closing, shows that it does not run again.
    Seconds(2.5);
    EXPECT_EQ(TileTypes(), (std::vector<std::string> { "cp", "key", "gem", "chip" }));
    EXPECT_EQ(completed, 1);
    Seconds(4);
    EXPECT_FALSE(IsOpen(ViewKey::Reward));
    EXPECT_EQ(completed, 1);
}

TEST_F(RewardViewTest, AnEmptyStackClosesAtOnceWithoutTheCompletion)
{
    StartUp();
    int completed = 0;
    // With nothing to show the callback is dropped, so a caller cannot count on it for an empty
    // list.
    rig.navigator->RewardAdded(std::vector<GenericReward> {}, [&] { ++completed; });
    Step();
    EXPECT_FALSE(IsOpen(ViewKey::Reward));
    EXPECT_EQ(completed, 0);
}

TEST_F(RewardViewTest, AReopeningWhileItShowsIsQueuedAndEveryCompletionRuns)
{
    StartUp();
    std::vector<std::string> completions;
    rig.navigator->RewardChipAdded(500, [&] { completions.push_back("first"); });
    // The second reward arrives at 0.4 seconds, while the first still shows, and waits in the
    // queue.
    Seconds(0.4);
    rig.navigator->RewardAdded(GenericReward::CreateKeyReward(2), [&] { completions.push_back("second"); });
    EXPECT_EQ(view->QueuedCount(), 1u);
    // At 0.9 seconds the first completion has run although its tile is still visible; the queued
    // reward has not started.
    Seconds(0.5);
    EXPECT_EQ(completions, (std::vector<std::string> { "first" }));
    EXPECT_EQ(TileTypes(), (std::vector<std::string> { "chip" }));
    // At 2.5 seconds the chip tile has given way to the key and the second completion has run, in
    // the order of the calls.
    Seconds(1.6);
    EXPECT_EQ(TileTypes(), (std::vector<std::string> { "key" }));
    EXPECT_EQ(completions, (std::vector<std::string> { "first", "second" }));
    Seconds(3);
    EXPECT_FALSE(IsOpen(ViewKey::Reward));
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(RewardViewTest, ClosedFromOutsideItStillRunsTheCompletionsItHeld)
{
    StartUp();
    std::vector<std::string> completions;
    rig.navigator->RewardChipAdded(500, [&] { completions.push_back("first"); });
    Seconds(0.2);
    rig.navigator->RewardChipAdded(700, [&] { completions.push_back("second"); });
    // No time passes between hiding and the check, so both completions run during the hide itself,
    // the shown reward's first and then the queued one's.
    rig.navigator->Hide(ViewKey::Reward);
    EXPECT_EQ(completions, (std::vector<std::string> { "first", "second" }));
    // Any timing left over from the closed screen must not run a completion twice.
    Seconds(3);
    EXPECT_EQ(completions.size(), 2u);
}

}
}

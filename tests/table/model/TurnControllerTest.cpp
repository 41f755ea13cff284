/*
 * Runs the turn countdown by hand: tests start a turn, feed it frames through Tick and count the
 * events it raises. Frame time and the clock used for pauses are separate, so a pause can be
 * tested by moving now without ticking. Two recording avatars show which seat's display was
 * updated.
 */
#include "account/UserManager.h"
#include "table/model/Player.h"
#include "table/model/TurnController.h"
#include "table/model/TurnTimerAvatar.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qb {
namespace {

struct RecordingAvatar final : TurnTimerAvatar {
    void UpdateProgress(float secondsLeft, bool extraTime) override { progress.push_back({ secondsLeft, extraTime }); }
    void ResetTimer(bool extraTime) override { resets.push_back(extraTime); }
    std::vector<std::pair<float, bool>> progress;
    std::vector<bool> resets;
};

class TurnControllerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // These values are static and outlive a test, so they are set again each time; one test
        // below changes the turn length to 20.
        TurnController::DefaultTurnSeconds = 30;
        TurnController::TotalSecondsLeft = 30;
        _subscriptions += TurnController::TimerCompleted.Subscribe([this] { ++completed; });
        _subscriptions += TurnController::OnExtraTimeStartedForPlayer.Subscribe([this] { ++extraStartedForMe; });
        _subscriptions += TurnController::OnExtraTimeEnded.Subscribe([this] { ++extraEnded; });
        timer.SetAvatars(&me, &enemy);
        timer.Now = [this] { return now; };
    }

    void RunFor(double seconds, double frame = 0.5)
    {
        // The small margin stops rounding from adding a frame. Ten steps of 0.1 add up to just
        // under 1, which would otherwise run an eleventh.
        for (double elapsed = 0; elapsed < seconds - 1e-9; elapsed += frame)
            timer.Tick(frame);
    }

    static Player Seat(bool self)
    {
        Player player;
        // A seat counts as the player's own by matching the profile id, so adding one makes it the
        // opponent.
        player.Id = self ? UserManager::Instance()->ProfileId : UserManager::Instance()->ProfileId + 1;
        return player;
    }

    TurnController timer;
    RecordingAvatar me;
    RecordingAvatar enemy;
    TurnController::Clock::time_point now {};
    int completed { 0 };
    int extraStartedForMe { 0 };
    int extraEnded { 0 };
    // The events are static and the handlers capture this, so the subscriptions must not outlive
    // the fixture. Declared last, the set is destroyed before the counters it updates.
    engine::SubscriptionSet _subscriptions;
};

TEST_F(TurnControllerTest, DefaultTurnRunsThirtySecondsAndCompletesOnce)
{
    timer.TurnChanged(true);
    RunFor(29.5);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(timer.IsRunning());
    // One more frame of 0.5 reaches exactly 30 seconds, which must already complete the turn.
    RunFor(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(timer.IsRunning());
    RunFor(10);
    EXPECT_EQ(completed, 1) << "a stopped countdown never completes again";
    ASSERT_FALSE(me.progress.empty());
    EXPECT_LE(me.progress.back().first, 0.0f);
}

TEST_F(TurnControllerTest, GameTurnLengthAppliesToLaterTurnsAndBothSeatsAreTimed)
{
    TurnController::DefaultTurnSeconds = 20;
    timer.TurnChanged(false);
    RunFor(20);
    EXPECT_EQ(completed, 1) << "the opponent's countdown completes too";
    EXPECT_FALSE(enemy.progress.empty());
    EXPECT_TRUE(me.progress.empty());
    timer.TurnChanged(true);
    EXPECT_FLOAT_EQ(TurnController::TotalSecondsLeft, 20);
    RunFor(20);
    EXPECT_EQ(completed, 2);
}

TEST_F(TurnControllerTest, ExtraTimeRestartsForTheSeatInProgressAndEndsWithTheNextTurn)
{
    timer.TurnChanged(false);
    RunFor(25);
    // The grant is in milliseconds and replaces the 5 seconds still left, giving 10 and not 15.
    timer.ExtraTimeStarted(Seat(false), 10000);
    EXPECT_TRUE(timer.InExtraTime());
    EXPECT_DOUBLE_EQ(timer.RemainingTime(), 10);
    EXPECT_EQ(extraStartedForMe, 0) << "a grant for the opponent raises nothing";
    EXPECT_EQ(enemy.resets.back(), true);
    RunFor(5);
    EXPECT_TRUE(enemy.progress.back().second);
    timer.TurnChanged(true);
    EXPECT_EQ(extraEnded, 1);
    EXPECT_FALSE(timer.InExtraTime());
    EXPECT_DOUBLE_EQ(timer.RemainingTime(), 30);
}

TEST_F(TurnControllerTest, SecondGrantRestartsWithoutRaisingAgainAndRoundsUp)
{
    timer.TurnChanged(true);
    timer.ExtraTimeStarted(Seat(true), 10000);
    EXPECT_EQ(extraStartedForMe, 1);
    // Extra time is already running, so the event is not raised again. 2500 ms is rounded up to 3
    // whole seconds.
    timer.ExtraTimeStarted(Seat(true), 2500);
    EXPECT_EQ(extraStartedForMe, 1);
    EXPECT_DOUBLE_EQ(timer.RemainingTime(), 3);
}

TEST_F(TurnControllerTest, ExtraTimeStartsAStoppedCountdown)
{
    // No turn has been started, so the grant itself must set the countdown going.
    timer.ExtraTimeStarted(Seat(true), 4000);
    EXPECT_TRUE(timer.IsRunning());
    RunFor(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TurnControllerTest, PauseCorrectionUsesTheSteadyClock)
{
    timer.TurnChanged(true);
    RunFor(10);
    timer.OnApplicationPause(true);
    RunFor(5);
    EXPECT_DOUBLE_EQ(timer.RemainingTime(), 20) << "no countdown while paused";
    // The ticks during the pause took nothing off. Resuming subtracts the clock's 12 seconds from
    // the 20 left, giving 8.
    now += std::chrono::seconds(12);
    timer.OnApplicationPause(false);
    EXPECT_DOUBLE_EQ(timer.RemainingTime(), 8);
    EXPECT_EQ(completed, 0);
}

TEST_F(TurnControllerTest, PauseLongerThanTheTurnCompletesInTheFirstFrameAfterResuming)
{
    timer.TurnChanged(true);
    timer.OnApplicationPause(true);
    // A second pause with no resume between must not upset the correction.
    timer.OnApplicationPause(true);
    now += std::chrono::seconds(45);
    timer.OnApplicationPause(false);
    EXPECT_EQ(completed, 0) << "nothing fires at the resume itself";
    // The 45 seconds away exceed the 30 of the turn, but completion is left to the next tick,
    // however short.
    timer.Tick(0.016);
    EXPECT_EQ(completed, 1);
    // This resume has no pause before it, so it must not complete the turn again.
    timer.OnApplicationPause(false);
    EXPECT_EQ(completed, 1);
}

TEST_F(TurnControllerTest, ResetStopsTheCountdown)
{
    timer.TurnChanged(true);
    timer.Reset();
    EXPECT_FALSE(timer.IsRunning());
    RunFor(60);
    EXPECT_EQ(completed, 0);
}

}
}

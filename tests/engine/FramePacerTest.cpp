// How long the frame loop may sleep after a frame: the frame rate while anything moves,
// otherwise until the next timer, tween end or requested frame, and never past the cap.
#include "engine/Delay.h"
#include "engine/FramePacer.h"
#include "engine/SceneChanges.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
namespace {

// The step before each question uses up one frame, so many cases below add this to their delay: a
// call due in 0.05 + Frame has 0.05 left when the loop asks.
constexpr double Frame = 1.0 / 60;

// What is going on when the frame ends, and the wait the loop may take after it.
struct PacingCase {
    std::string name;
    // A case that needs a running coroutine stores it through the reference. The task then belongs
    // to the test body and outlives this call.
    std::function<void(std::optional<Task<>>& task)> arrange;
    double wait;
};

// GoogleTest prints a failing case through this, by its name instead of its raw bytes.
void PrintTo(const PacingCase& pacing, std::ostream* out) { *out << pacing.name; }

class FramePacerTest : public qb::test::EngineTest, public testing::WithParamInterface<PacingCase> {
protected:
    // Steps a frame, as the loop does, then asks how long it may wait.
    double WaitAfterFrame()
    {
        Step();
        return FramePacer::SecondsToNextFrame(Frame);
    }
};

TEST_P(FramePacerTest, TheLoopWaitsUntilTheNextThingDue)
{
    // Without this first frame the changes made by the set-up would hold every case at the frame
    // rate.
    WaitAfterFrame(); // the start-up's own changes
    std::optional<Task<>> task;
    GetParam().arrange(task);
    EXPECT_NEAR(WaitAfterFrame(), GetParam().wait, 1e-6);
}

// The wait comes as a function so that it is created inside the coroutine, which keeps the
// function in its own frame while suspended.
Task<> Waits(std::function<detail::WaitAwaiter()> wait) { co_await wait(); }

// The wait is the time to the next thing due, held between one frame and the cap. A delay of Frame
// + 0.001 has 0.001 left after the step and is raised to a full frame; one of 5 seconds is cut to
// the cap. A condition has no known time, so it has to be asked at the frame rate.
INSTANTIATE_TEST_SUITE_P(Pacing, FramePacerTest,
    testing::Values(PacingCase { "NothingGoingOnSleepsToTheCap", [](auto&) {}, FramePacer::IdleCap },
        PacingCase { "AChangeDrawnKeepsTheFrameRate", [](auto&) { SceneChanges::Mark(); }, Frame },
        PacingCase { "AMovingTweenKeepsTheFrameRate",
            [](auto&) { Tweens::Float(0, 1, 2, [](float) {}); },
            Frame },
        PacingCase { "ADelayedCallWakesTheLoopAtItsEnd", [](auto&) { Tweens::DelayedCall(0.05f + float(Frame), [] {}); }, 0.05 },
        PacingCase { "ATweenWaitsOutItsDelay",
            [](auto&) { Tweens::Float(0, 1, 2, [](float) {}).SetDelay(0.04f + float(Frame)); },
            0.04 },
        PacingCase { "AGameTimeWaitLastsLongerInSlowMotion",
            [](auto& task) {
                // At half speed the step uses only Frame / 2 of game time. The 0.02 game seconds
                // left then take 0.04 real seconds.
                Time::SetTimeScale(0.5);
                task = Waits([] { return Delay(0.02 + Frame / 2); });
            },
            0.04 },
        PacingCase { "ARealTimeWaitIgnoresTheTimeScale",
            [](auto& task) {
                // Real time passes at full speed, so the step uses a whole Frame and 0.03 remains.
                Time::SetTimeScale(0.5);
                task = Waits([] { return DelayRealtime(0.03 + Frame); });
            },
            0.03 },
        PacingCase { "AGameTimeCallNeverComesWhileTimeStands",
            [](auto&) {
                // With time stopped the call never gets closer, and it must not keep the loop
                // awake: the wait is the cap.
                Time::SetTimeScale(0);
                Tweens::DelayedCall(0.02f, [] {});
            },
            FramePacer::IdleCap },
        PacingCase { "ATimerPastTheCapWaitsOnlyToTheCap", [](auto& task) { task = Waits([] { return Delay(5); }); },
            FramePacer::IdleCap },
        PacingCase { "AWaitOnAConditionKeepsTheFrameRate", [](auto& task) { task = Waits([] { return WaitUntil([] { return false; }); }); },
            Frame },
        PacingCase { "ATimerDueSoonerThanAFrameWaitsAFrame", [](auto& task) { task = Waits([] { return Delay(Frame + 0.001); }); },
            Frame },
        PacingCase { "ARequestedFrameComesAtTheFrameRate", [](auto&) { FramePacer::RequestFrame(); }, Frame },
        PacingCase { "AFrameRequestedLaterComesThen", [](auto&) { FramePacer::RequestFrameIn(0.06 + Frame); }, 0.06 }),
    [](const testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

TEST_F(FramePacerTest, ARequestedFrameIsGivenOnce)
{
    WaitAfterFrame();
    FramePacer::RequestFrameIn(0.05);
    // No frame has run since the request, so the whole 0.05 is still ahead, with no Frame to take
    // off.
    EXPECT_NEAR(FramePacer::SecondsToNextFrame(Frame), 0.05, 1e-6);
    // A single step of 0.05 seconds lands on the requested time and uses the request up.
    ManualClock(0.05).Step();
    EXPECT_NEAR(FramePacer::SecondsToNextFrame(Frame), FramePacer::IdleCap, 1e-6) << "the frame at its time met it";
    FramePacer::RequestFrame();
    // The request made before this step still shortens the wait after it; the next step finds it
    // gone and returns to the cap.
    EXPECT_NEAR(WaitAfterFrame(), Frame, 1e-6);
    EXPECT_NEAR(WaitAfterFrame(), FramePacer::IdleCap, 1e-6);
}

}
}

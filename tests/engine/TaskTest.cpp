/*
 * Exercises coroutine tasks and the routines built on them against a clock moved by hand. A task
 * runs at once up to its first unfinished await; after that the scheduler resumes it when a step
 * reaches its time, frame or condition. Cancelling, stopping and resetting end waits in different
 * ways, and the tests tell them apart by flags, handle state and the number of live tasks.
 * Coroutine lambdas read their captures from the lambda object, so that object must outlive the
 * task; this is why most are held in a named local.
 */
#include "AsyncFixture.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/Routine.h"
#include "engine/Task.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Delay;
using engine::DelayRealtime;
using engine::OperationCanceled;
using engine::Task;

class TaskTest : public AsyncFixture {};

// Never suspends, so awaiting it passes the value on without a tick.
Task<int> Immediate(int value) { co_return value; }

Task<int> AfterDelay(double seconds, int value, CancellationToken token = {})
{
    co_await Delay(seconds, token);
    co_return value;
}

// The message is taken by value because it is used after the wait: a by-value parameter is kept in
// the coroutine, while a reference could point to a dead string by then.
Task<> Fails(double seconds, std::string message = "inner failure")
{
    co_await Delay(seconds);
    throw std::runtime_error(message);
}

// Gives a chain of two live tasks, one awaiting the other, for the reset test.
Task<int> Outer() { co_return co_await AfterDelay(5, 1); }

TEST_F(TaskTest, TaskRunsSynchronouslyUntilItsFirstAwait)
{
    std::vector<std::string> steps;
    auto body = [&]() -> Task<> {
        steps.push_back("start");
        co_await Delay(1);
        steps.push_back("resumed");
    };
    Task<> task = body();
    // Already recorded before any step, since calling the body runs it up to the delay.
    EXPECT_EQ(steps, (std::vector<std::string> { "start" }));
    Step(0.5);
    EXPECT_FALSE(task.IsCompleted());
    Step(0.5);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(steps.back(), "resumed");
}

TEST_F(TaskTest, AwaitingTasksPassesValuesAndFailures)
{
    auto outer = [&]() -> Task<int> {
        int sum = co_await Immediate(2);
        sum += co_await AfterDelay(0.1, 3);
        try {
            co_await Fails(0.1);
        } catch (const std::runtime_error&) {
            sum += 100;
        }
        co_return sum;
    };
    Task<int> task = outer();
    // The two waits of 0.1 s follow one another, so they need at least two of these three frames.
    // The sum is 2 + 3, plus 100 for the failure caught: 105.
    StepFrames(3, 0.1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 105);
}

TEST_F(TaskTest, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeOnes)
{
    bool gameDone = false, realDone = false;
    auto gameBody = [&]() -> Task<> { co_await Delay(1); gameDone = true; };
    auto realBody = [&]() -> Task<> { co_await DelayRealtime(1); realDone = true; };
    Task<> game = gameBody();
    Task<> real = realBody();
    // Set after both waits have begun, so it must hold back a wait already in progress. Ten frames
    // of 0.2 s bring 2 s of real time and no game time.
    engine::Time::SetTimeScale(0);
    StepFrames(10, 0.2);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    engine::Time::SetTimeScale(1);
    Step(1);
    EXPECT_TRUE(gameDone);
}

TEST_F(TaskTest, TenFramesOfATenthCompleteAOneSecondDelayDespiteRounding)
{
    Task<int> task = AfterDelay(1, 7);
    StepFrames(9, 0.1);
    // Nine tenths must not be enough: the allowance for rounding has to stay far smaller than a
    // frame.
    EXPECT_FALSE(task.IsCompleted());
    Step(0.1); // the clock now reads 0.9999999999999999
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, CancelledDelayThrowsOperationCanceledAtTheNextTick)
{
    CancellationTokenSource source;
    bool canceled = false, continued = false;
    auto body = [&]() -> Task<> {
        try {
            co_await Delay(10, source.Token());
            continued = true;
        } catch (const OperationCanceled&) {
            canceled = true;
        }
    };
    Task<> task = body();
    Step(1);
    source.Cancel();
    // Cancel itself does not resume the task; the exception is thrown inside it at the next tick.
    // That tick is called directly, which shows no time has to pass.
    EXPECT_FALSE(canceled);
    engine::Scheduler::Tick();
    EXPECT_TRUE(canceled);
    EXPECT_FALSE(continued);
    // The cancelled wait has left the queue instead of staying there until its ten seconds are up.
    EXPECT_EQ(engine::Scheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, AwaitWithAnAlreadyCancelledTokenThrowsAtOnce)
{
    CancellationTokenSource source;
    source.Cancel();
    Task<int> task = AfterDelay(1, 1, source.Token());
    // No step was made, so the await must throw without suspending. Result then throws the same
    // exception to the caller.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceled);
}

TEST_F(TaskTest, LinkedSourceIsCancelledByItsParentAndDisposedSourceNeverCancels)
{
    CancellationTokenSource parent;
    // The empty token takes no part: cancelling the parent alone is enough.
    auto linked = CancellationTokenSource::CreateLinked({ parent.Token(), CancellationToken::None() });
    Task<int> linkedWait = AfterDelay(5, 1, linked.Token());
    parent.Cancel();
    Step(0.1);
    EXPECT_TRUE(linkedWait.IsCanceled());

    Task<int> orphanWait;
    {
        CancellationTokenSource shortLived;
        // The token outlives its source here. Destroying the source is not a cancellation, so the
        // wait runs its full second and returns 2.
        orphanWait = AfterDelay(1, 2, shortLived.Token());
    }
    Step(1);
    EXPECT_EQ(orphanWait.Result(), 2);
}

TEST_F(TaskTest, RegistrationRunsOnceAndCanBeWithdrawn)
{
    CancellationTokenSource source;
    int calls = 0, withdrawnCalls = 0;
    auto kept = source.Token().Register([&] { ++calls; });
    auto withdrawn = source.Token().Register([&] { ++withdrawnCalls; });
    withdrawn.Reset();
    source.Cancel();
    // A second Cancel must not run the callbacks again.
    source.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(withdrawnCalls, 0);
    // Registering on a source already cancelled runs the callback at once, so late registrants do
    // not miss it.
    auto late = source.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(TaskTest, NextFrameAndWaitUntilResumeOnLaterTicks)
{
    int frames = 0;
    bool flag = false;
    auto body = [&]() -> Task<> {
        co_await engine::NextFrame();
        ++frames;
        co_await engine::WaitUntil([&] { return flag; });
        ++frames;
    };
    Task<> task = body();
    engine::Scheduler::Tick(); // same frame: not yet
    EXPECT_EQ(frames, 0);
    // A step of zero seconds still starts a new frame, which is what NextFrame waits for. The task
    // then stops at WaitUntil, whose condition is false until the flag is set.
    Step(0);
    EXPECT_EQ(frames, 1);
    Step(0);
    EXPECT_EQ(frames, 1);
    flag = true;
    Step(0);
    EXPECT_EQ(frames, 2);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailure)
{
    std::vector<Task<>> tasks;
    int finished = 0;
    auto wait = [&](double seconds, bool fail) -> Task<> {
        co_await Delay(seconds);
        ++finished;
        if (fail)
            throw std::runtime_error("second failed");
    };
    tasks.push_back(wait(0.3, false));
    tasks.push_back(wait(0.1, true));
    tasks.push_back(wait(0.2, false));
    Task<> all = engine::WhenAll(std::move(tasks));
    // After 0.2 s two waits have ended, one of them by throwing. The combined task must still wait
    // for the third at 0.3 s and only then report the failure.
    StepFrames(2, 0.1);
    EXPECT_FALSE(all.IsCompleted());
    Step(0.1);
    EXPECT_EQ(finished, 3);
    EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST_F(TaskTest, UnobservedFailureIsLoggedWithItsContextButCancellationIsNot)
{
    // Must exist before the failure happens in order to catch its log line.
    engine::ConsoleCapture console;
    engine::FireAndForget(Fails(0.1, "boom"), "Loading avatars");
    CancellationTokenSource source;
    AfterDelay(1, 0, source.Token()).Forget("Cancelled wait");
    // Cancelled before the step, so in that one step the first task fails and the second is
    // cancelled, and only the failure may be logged.
    source.Cancel();
    Step(0.1);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "Loading avatars: boom"));
    EXPECT_FALSE(console.ContainsText("Cancelled wait"));
}

TEST_F(TaskTest, DroppedHandleLetsTheTaskRunOn)
{
    bool done = false;
    auto body = [&]() -> Task<> { co_await Delay(0.5); done = true; };
    {
        Task<> dropped = body();
    }
    // The handle is gone but the coroutine still runs, and it frees itself when done, as the live
    // count of 0 shows.
    Step(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::detail::LiveTaskCount(), 0u);
}

TEST_F(TaskTest, ResetDestroysSuspendedChainsAndTheirHandlesReadCancelled)
{
    Task<int> chain = Outer();
    ASSERT_EQ(engine::detail::LiveTaskCount(), 2u);
    engine::Scheduler::Reset();
    EXPECT_EQ(engine::detail::LiveTaskCount(), 0u);
    EXPECT_EQ(engine::Scheduler::PendingCount(), 0u);
    // The handle stays readable after its coroutine is destroyed and reports cancelled, so its
    // holder does not wait forever.
    EXPECT_TRUE(chain.IsCanceled());
}

TEST_F(TaskTest, ResetFromInsideATaskEndsThatTaskAtItsNextAwait)
{
    bool resumedAfterReset = false;
    auto body = [&]() -> Task<> {
        co_await Delay(1);
        // The task calling this is running and cannot be destroyed on the spot, so it goes on to
        // its next await and ends there. The other task, which is suspended, is destroyed by the
        // reset.
        engine::Scheduler::Reset();
        co_await Delay(1);
        resumedAfterReset = true;
    };
    Task<> task = body();
    Task<int> other = AfterDelay(5, 1);
    Step(1);
    EXPECT_TRUE(other.IsCanceled());
    EXPECT_TRUE(task.IsCanceled());
    Step(1);
    EXPECT_FALSE(resumedAfterReset);
    EXPECT_EQ(engine::detail::LiveTaskCount(), 0u);
}

class RoutineTest : public AsyncFixture {};

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndItsAwaitedTasksGoWithIt)
{
    int pings = 0;
    bool innerResumed = false;
    auto inner = [&]() -> Task<> {
        co_await Delay(100);
        innerResumed = true;
    };
    auto handle = engine::Routines::Start([&](CancellationToken token) -> Task<> {
        for (;;) {
            ++pings;
            // Counts 1 at the start, 2 after 30 s and 3 after 60 s, when the routine is left
            // waiting inside the inner task. That wait has no token, so only destroying the whole
            // chain can end it.
            if (pings == 3)
                co_await inner();
            co_await Delay(30, token);
        }
    });
    EXPECT_EQ(pings, 1);
    StepFrames(2, 30);
    EXPECT_EQ(pings, 3);
    EXPECT_TRUE(engine::Routines::IsRunning(handle));
    engine::Routines::Stop(handle);
    EXPECT_FALSE(engine::Routines::IsRunning(handle));
    EXPECT_EQ(engine::detail::LiveTaskCount(), 0u);
    // 500 seconds would be enough to wake either wait if one had been left in the queue.
    StepFrames(5, 100);
    EXPECT_EQ(pings, 3);
    EXPECT_FALSE(innerResumed);
    engine::Routines::Stop(handle); // stopping again is harmless
}

TEST_F(RoutineTest, RoutineStoppedByAnotherDueInTheSameTickDoesNotResume)
{
    engine::RoutineHandle second;
    bool secondResumed = false;
    // Starts before its target exists. That works because the handle is captured by reference and
    // read only after the delay.
    engine::Routines::Start([&](CancellationToken) -> Task<> {
        co_await Delay(1);
        engine::Routines::Stop(second);
    });
    second = engine::Routines::Start([&](CancellationToken) -> Task<> {
        co_await Delay(1);
        secondResumed = true;
    });
    // Both waits are due in this tick and the first stops the second, so being due is no promise
    // of being resumed.
    Step(1);
    EXPECT_FALSE(secondResumed);
    EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextAwait)
{
    engine::RoutineHandle self;
    int runs = 0;
    // The handle is assigned only when Start returns, so the body must await before using it.
    self = engine::Routines::Start([&](CancellationToken) -> Task<> {
        for (;;) {
            co_await Delay(1);
            // The second run stops the routine from within. It carries on to the next Delay and
            // ends there, so five steps still give two runs.
            if (++runs == 2)
                engine::Routines::Stop(self);
        }
    });
    StepFrames(5, 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(engine::detail::LiveTaskCount(), 0u);
}

TEST_F(RoutineTest, RoutineStopCancelsItsTokenForWorkItHandedOn)
{
    CancellationToken routineToken;
    auto handle = engine::Routines::Start([&](CancellationToken token) -> Task<> {
        routineToken = token;
        co_await Delay(10, token);
    });
    // Started outside the routine, so stopping does not destroy it. It ends through the copied
    // token, at the tick of the next step.
    Task<int> handedOn = AfterDelay(10, 1, routineToken);
    engine::Routines::Stop(handle);
    Step(0.1);
    EXPECT_TRUE(handedOn.IsCanceled());
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndForgotten)
{
    engine::ConsoleCapture console;
    auto handle = engine::Routines::Start(
        [](CancellationToken) -> Task<> {
            co_await Delay(1);
            throw std::runtime_error("socket check failed");
        },
        "Connection check");
    Step(1);
    // The failure ends only this routine: it is logged under the given name, and the step returns
    // normally.
    EXPECT_FALSE(engine::Routines::IsRunning(handle));
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "Connection check: socket check failed"));
}

TEST_F(RoutineTest, StopAllStopsEveryRoutineIncludingAdoptedTasks)
{
    int resumed = 0;
    auto body = [&]() -> Task<> { co_await Delay(1); ++resumed; };
    // Passes a task already running instead of a function; the routines take it over, so StopAll
    // reaches it as well.
    engine::Routines::Start(body());
    engine::Routines::Start(body());
    engine::Routines::Start([](CancellationToken) -> Task<> { co_return; }); // ends at once
    // The third routine finished inside Start and is not counted.
    EXPECT_EQ(engine::Routines::Count(), 2u);
    engine::Routines::StopAll();
    Step(1);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(engine::Routines::Count(), 0u);
}

}

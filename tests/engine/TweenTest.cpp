/*
 * Pins down the life of a tween: creation, delay, updates, loops, completion, kill, and the
 * awaiters and callbacks that hang on them. The fixture steps the clock by seconds, and mostly
 * linear tweens write to local floats, so each expected value follows from the elapsed time.
 * Sequences are tested the same way, as timelines that own their children's timing. Tests use the
 * active count in the shared TweenManager to see that nothing is left running.
 */
#include "AsyncFixture.h"

#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/PropertyTween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/Routine.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Tween.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Task;
using engine::Tween;
using engine::Tweens;

class TweenTest : public AsyncFixture {
protected:
    // With a linear ease the value is simply the share of time elapsed, so expected numbers can be
    // read off the steps.
    Tween Linear(float* value, float end, float duration) { return Tweens::To(value, end, duration).SetEase(Ease::Linear); }
};

TEST_F(TweenTest, PropertyTweenFollowsItsEaseAndEndsExactlyOnce)
{
    float value = 0;
    int completions = 0;
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 1).SetEase(Ease::OutQuad);
    tween.OnComplete([&] { ++completions; });
    Step(0.5);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, which is 7.5 of 10.
    EXPECT_FLOAT_EQ(value, 7.5f);
    // This step runs to 1.25 s, past the end, and the value must stop at 10 without overshooting.
    Step(0.75);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Step(1);
    EXPECT_EQ(completions, 1);
}

// A component's property tween goes through a handle: once the component is destroyed it
// is no longer written, and killing by the component stops its tweens.
TEST_F(TweenTest, APropertyTweenOfAComponentLeavesItAloneOnceDestroyed)
{
    auto* object = engine::GameObject::Create("Panel");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    // The accessors receive the component as an argument and do not capture it, so the tween can
    // check its handle before each call.
    auto alpha = [](engine::CanvasGroup& g) { return g.Alpha(); };
    auto setAlpha = [](engine::CanvasGroup& g, float value) { g.SetAlpha(value); };
    Tween fade = engine::TweenProperty(group, 1.0f, 1, alpha, setAlpha).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4);
    // The component is already the tween's target, with no SetTarget call needed.
    Tweens::KillTarget(group);
    EXPECT_FALSE(fade.IsActive());

    engine::TweenProperty(group, 0.0f, 1, alpha, setAlpha);
    engine::Destroy(object);
    Step(0.5);
    // Together the steps run past the tween's one second, so the count shows that nothing lingers,
    // not the moment at which it ended.
    Step(1);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, TenFramesOfATenthEndAOneSecondTweenDespiteRounding)
{
    float value = 0;
    Tween tween = Linear(&value, 1, 1);
    StepFrames(10, 0.1); // adds up to 0.9999999999999999
    // The end is reached within a small tolerance. An exact comparison would keep the tween alive
    // for an eleventh frame.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds)
{
    engine::Vector3 scale { 1, 1, 1 };
    Tweens::To(&scale, engine::Vector3 { 3, 3, 3 }, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25);
    // The change falls inside the delay, so the tween must start from 2. Half way it is then at
    // 2.5, where a start value read at creation would give 2.
    scale = { 2, 2, 2 };
    Step(0.25);
    EXPECT_EQ(scale, (engine::Vector3 { 2, 2, 2 }));
    Step(0.5);
    EXPECT_FLOAT_EQ(scale.x, 2.5f);
    EXPECT_FLOAT_EQ(scale.z, 2.5f);
}

TEST_F(TweenTest, ColourAndValueTweens)
{
    engine::Color color { 1, 1, 1, 0 };
    Tweens::To(&color, engine::Color { 1, 1, 1, 1 }, 0.4f).SetEase(Ease::Linear);
    std::vector<float> steps;
    Tweens::Float(100, 200, 1, [&](float v) { steps.push_back(v); }).SetEase(Ease::Linear);
    StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(color.a, 1);
    // One value arrives for each frame, beginning after the first step, so the starting 100 is not
    // reported.
    EXPECT_EQ(steps, (std::vector<float> { 125, 150, 175, 200 }));
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompletionJumpsToTheEnd)
{
    float stopped = 0, completed = 0;
    int stoppedCompletions = 0, completedCompletions = 0;
    Tween a = Linear(&stopped, 10, 1).OnComplete([&] { ++stoppedCompletions; });
    Tween b = Linear(&completed, 10, 1).OnComplete([&] { ++completedCompletions; });
    Step(0.5);
    a.Kill();
    // Kill with true first writes the end value and runs OnComplete, while a plain kill does
    // neither.
    b.Kill(true);
    EXPECT_FLOAT_EQ(stopped, 5);
    EXPECT_FLOAT_EQ(completed, 10);
    EXPECT_EQ(stoppedCompletions, 0);
    EXPECT_EQ(completedCompletions, 1);
    Step(1);
    EXPECT_FLOAT_EQ(stopped, 5);
    b.Kill(true); // the handle is weak: a second kill does nothing
    // Calls on a dead handle do nothing and still return something to chain on.
    a.SetEase(Ease::InBack).Pause();
    EXPECT_EQ(completedCompletions, 1);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillingATweenCompletesItsAwaiterNormally)
{
    float value = 0;
    Tween tween = Linear(&value, 1, 5);
    bool resumed = false, threw = false;
    auto body = [&]() -> Task<> {
        try {
            co_await tween;
            resumed = true;
        } catch (...) {
            threw = true;
        }
    };
    Task<> task = body();
    Step(1);
    EXPECT_FALSE(resumed);
    tween.Kill();
    // The awaiter resumes inside Kill itself, with no further step.
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(threw);
    EXPECT_TRUE(task.IsCompleted());
}

// On the ending tick OnComplete runs first and then the awaiter. The tween made during that
// resumption gets none of the current tick, so it needs the whole second half second.
TEST_F(TweenTest, AwaiterResumesInTheTickTheTweenEndsAndAfterItsOnComplete)
{
    float value = 0;
    std::vector<std::string> order;
    Tween tween = Linear(&value, 1, 0.5f).OnComplete([&] { order.push_back("complete"); });
    auto body = [&]() -> Task<> {
        co_await tween.AwaitCompletion();
        order.push_back("resumed");
        co_await Linear(&value, 0, 0.5f); // awaiting a fresh tween from inside a resumption
        order.push_back("second");
    };
    Task<> task = body();
    Step(0.5);
    EXPECT_EQ(order, (std::vector<std::string> { "complete", "resumed" }));
    Step(0.5);
    EXPECT_EQ(order.back(), "second");
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, StoppedRoutineAwaitingATweenLeavesTheTweenAlone)
{
    float value = 0;
    Tween tween = Linear(&value, 1, 1);
    bool resumed = false;
    auto handle = engine::Routines::Start([&](engine::CancellationToken) -> Task<> {
        co_await tween;
        resumed = true;
    });
    Step(0.5);
    // Stopping the routine drops only the waiter. The tween belongs to nobody who waits on it and
    // runs on to 1.
    engine::Routines::Stop(handle);
    Step(0.5);
    EXPECT_FALSE(resumed);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, CancelledTweenAwaitThrowsButLeavesTheTweenRunning)
{
    float value = 0;
    Tween tween = Linear(&value, 1, 1);
    engine::CancellationTokenSource source;
    // A token passed to AwaitCompletion ends just the wait, unlike WithCancellation, which kills
    // the tween as well.
    auto body = [&]() -> Task<> { co_await tween.AwaitCompletion(source.Token()); };
    Task<> task = body();
    source.Cancel();
    Step(0.5);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenTest, YoyoLoopsPlayBackwardsAndFiniteLoopsEndAtTheRightEnd)
{
    float value = 0;
    int steps = 0;
    Linear(&value, 10, 1).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame) {
        Step(0.5);
        seen.push_back(value);
    }
    // The second loop runs backwards, so an even number of loops finishes on the start value, 0.
    EXPECT_EQ(seen, (std::vector<float> { 5, 10, 5, 0 }));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

// A stepped pulse holds each step's value both ways, and lets the loop sleep until its next step.
TEST_F(TweenTest, ASteppedTweenHoldsEachStepAndSaysWhenTheNextFalls)
{
    float value = 0;
    // Four steps of 8 are worth 2 each, and only whole steps since the start of the current pass
    // count. At 0.9 s three have passed, giving 6. At 1.2 s the way back is 0.2 s old with none
    // passed, so the value is still 8, and at 1.5 s two have passed, giving 4.
    Linear(&value, 8, 1).SetLoops(-1, LoopType::Yoyo).SetSteps(4);
    std::vector<float> seen;
    for (int frame = 0; frame < 7; ++frame) {
        Step(0.3);
        seen.push_back(value);
    }
    // At 0.3, 0.6 and 0.9 s up in quarters, at 1.2, 1.5 and 1.8 s back down, then up again.
    EXPECT_EQ(seen, (std::vector<float> { 2, 4, 6, 8, 4, 2, 0 }));
    // Seven frames of 0.3 s reach 2.1 s, a little into the third pass, whose first step falls at
    // 2.25 s.
    EXPECT_NEAR(engine::TweenManager::SecondsToNextChange(), 0.15, 1e-6) << "the next quarter falls at 2.25 s";
    // The answer is the soonest change among the active tweens, so a single smooth one brings it
    // down to 0.
    Linear(&value, 1, 1);
    EXPECT_EQ(engine::TweenManager::SecondsToNextChange(), 0) << "an unstepped tween moves every frame";
}

TEST_F(TweenTest, InfiniteAndIncrementalLoops)
{
    float restart = 0, incremental = 0;
    int loops = 0;
    Tween forever = Linear(&restart, 1, 1).SetLoops(-1).OnStepComplete([&] { ++loops; });
    Linear(&incremental, 1, 1).SetLoops(3, LoopType::Incremental);
    StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(incremental, 1);
    StepFrames(6, 0.25);
    // At 2.5 s the restarting tween is half way through its third loop, while the incremental one
    // has added a whole 1 for each finished loop: 2 + 0.5.
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(incremental, 2.5f);
    StepFrames(400, 0.25);
    EXPECT_TRUE(forever.IsPlaying());
    // The 410 frames make 102.5 s, which is 102 finished loops.
    EXPECT_EQ(loops, 102);
    EXPECT_FLOAT_EQ(incremental, 3);
    // An endless tween has no last loop, so completing it goes to the end of a single pass.
    forever.Kill(true);
    EXPECT_FLOAT_EQ(restart, 1);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale)
{
    float real = 0, game = 0;
    // SetUpdate(true) puts the tween on real time, which the time scale does not touch.
    Linear(&real, 1, 1).SetUpdate(true);
    Linear(&game, 1, 1);
    engine::Time::SetTimeScale(0);
    Step(0.5);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_FLOAT_EQ(game, 0);
    engine::Time::SetTimeScale(2);
    // At scale 2 the quarter second counts as 0.5 s for the game tween, but as 0.25 s for the real
    // one.
    Step(0.25);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_FLOAT_EQ(game, 0.5f);
}

TEST_F(TweenTest, DelayedCallOnRealTimeRunsUnderTimeScaleZero)
{
    int realCalls = 0, gameCalls = 0;
    // The last argument selects real time. The 1.25 s stepped below would be long enough for
    // either call, so only the stopped game clock holds the second one back.
    engine::DelayedCall(1, [&] { ++realCalls; }, true);
    engine::DelayedCall(1, [&] { ++gameCalls; });
    engine::Time::SetTimeScale(0);
    StepFrames(5, 0.25);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
}

TEST_F(TweenTest, DelayedCallCanBeKilledOrRunEarly)
{
    int calls = 0;
    // Adding 1 and 10 lets the total tell which of the calls ran.
    Tween cancelled = engine::DelayedCall(1, [&] { calls += 1; });
    Tween early = engine::DelayedCall(1, [&] { calls += 10; });
    cancelled.Kill();
    early.Kill(true);
    EXPECT_EQ(calls, 10);
    Step(2);
    EXPECT_EQ(calls, 10);
}

TEST_F(TweenTest, KillByIdAndByTargetReachOnlyTheirTweens)
{
    float a = 0, b = 0, c = 0, d = 0;
    // Only the address matters here, as a key to find the tween by.
    int targetOwner = 0;
    Linear(&a, 1, 1).SetId("fade");
    Linear(&b, 1, 1).SetId(7);
    Linear(&c, 1, 1).SetTarget(&targetOwner);
    Tween untouched = Linear(&d, 1, 1).SetId("other");
    EXPECT_TRUE(Tweens::IsTweening(&targetOwner));
    // Kill returns how many tweens it reached. Ids may be text or numbers, and true completes the
    // tweens as it does for a single one.
    EXPECT_EQ(Tweens::Kill("fade", true), 1);
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_EQ(Tweens::KillTarget(&targetOwner, true), 1);
    EXPECT_FALSE(Tweens::IsTweening(&targetOwner));
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_TRUE(untouched.IsActive());
}

TEST_F(TweenTest, PausePlayAndRestart)
{
    float value = 0;
    // Without auto kill the finished tween stays in the manager, complete but active, which is
    // what makes Restart possible.
    Tween tween = Linear(&value, 10, 1).SetAutoKill(false);
    Step(0.5);
    tween.Pause();
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 5);
    tween.Play();
    Step(0.5);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    tween.Restart();
    // Restart writes the starting value at once, before the next step.
    EXPECT_FLOAT_EQ(value, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // Nothing else would end this tween, and it still points at a local variable.
    tween.Kill();
}

TEST_F(TweenTest, TweensCreatedInACallbackStartAtTheNextTick)
{
    float first = 0, second = 0;
    Linear(&first, 1, 0.5f).OnComplete([&] { Linear(&second, 1, 1); });
    Step(0.5);
    // A tween created during a tick is left out of that tick, so it does not jump ahead by the
    // time of the frame that made it.
    EXPECT_FLOAT_EQ(second, 0);
    Step(0.5);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn)
{
    engine::ConsoleCapture console;
    float value = 0;
    Linear(&value, 1, 0.5f).OnComplete([] { throw std::runtime_error("listener broke"); });
    float other = 0;
    Linear(&other, 1, 1);
    Step(0.5);
    // The exception is caught and logged by the update, and the tween behind it in the same frame
    // still moves.
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "listener broke"));
    EXPECT_FLOAT_EQ(other, 0.5f);
}

// Takes over the clock and the Linear helper for the timelines below.
class SequenceTest : public TweenTest {};

TEST_F(SequenceTest, JoinedInsertedAndAppendedStepsStartAtTheirTimes)
{
    // An entrance: background 0-0.5 s, then title and content from 0.25 s (by delay), and a
    // badge inserted at 1 s, then a callback after a 0.5 s interval.
    float background = 0, title = 0, content = 0, badge = 0;
    std::vector<std::string> events;
    Sequence sequence = Sequence::Create();
    // Append places a step at the current end, and Join starts it together with the last appended
    // one. The joined tweens run from 0.25 to 0.75 s, the badge pushes the end to 1.5 s, and the
    // interval and its callback bring it to 2 s.
    sequence.Append(Linear(&background, 1, 0.5f))
        .Join(Linear(&title, 1, 0.5f).SetDelay(0.25f))
        .Join(Linear(&content, 1, 0.5f).SetDelay(0.25f))
        .Insert(1, Linear(&badge, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("callback"); })
        .InsertCallback(0.25f, [&] { events.push_back("at 0.25"); })
        .OnComplete([&] { events.push_back("complete"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2);

    Step(0.25);
    EXPECT_FLOAT_EQ(background, 0.5f);
    EXPECT_FLOAT_EQ(title, 0);
    EXPECT_EQ(events, (std::vector<std::string> { "at 0.25" }));
    Step(0.5);
    EXPECT_FLOAT_EQ(background, 1);
    EXPECT_FLOAT_EQ(title, 1);
    EXPECT_FLOAT_EQ(content, 1);
    EXPECT_FLOAT_EQ(badge, 0);
    Step(0.5);
    EXPECT_FLOAT_EQ(badge, 0.5f);
    Step(0.5);
    // At 1.75 s the interval is still running, so its callback has not come yet.
    EXPECT_EQ(events.size(), 1u);
    Step(0.25);
    // A callback at the very end of the timeline still runs, and before OnComplete.
    EXPECT_EQ(events, (std::vector<std::string> { "at 0.25", "callback", "complete" }));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, PrependIntervalShiftsEverythingAndNestedSequencesPlay)
{
    float inner = 0, outer = 0;
    Sequence nested = Sequence::Create();
    nested.AppendInterval(0.5f).Append(Linear(&inner, 1, 0.5f));
    Sequence sequence = Sequence::Create();
    // The nested sequence counts as one step of 1 s. Prepending 1 s moves the outer tween to 1-1.5
    // s and the nested one to 1.5-2.5 s, so its inner tween runs from 2 to 2.5 s.
    sequence.Append(Linear(&outer, 1, 0.5f)).Append(nested).PrependInterval(1);
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Step(1.25);
    EXPECT_FLOAT_EQ(outer, 0.5f);
    Step(0.75);
    EXPECT_FLOAT_EQ(inner, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(inner, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(inner, 1);
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndRerunTheCallbacks)
{
    float value = 0;
    int callbacks = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Linear(&value, 1, 1)).InsertCallback(0, [&] { ++callbacks; }).SetLoops(3);
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // This step crosses the end of the first pass. The 0.25 s left over go into the second one,
    // and its callback at time 0 runs again.
    Step(0.75);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(callbacks, 2);
    // The step reaches past the third pass, which still runs its callback just once and ends on
    // the end value.
    Step(2);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(callbacks, 3);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysItsTimelineBackwards)
{
    float value = 0;
    Sequence sequence = Sequence::Create();
    sequence.AppendInterval(0.5f).Append(Linear(&value, 1, 1)).SetLoops(2, LoopType::Yoyo);
    Step(1.5);
    EXPECT_FLOAT_EQ(value, 1);
    // The timeline is 1.5 s long. Half a second into the way back it stands at 1 s, where the
    // tween is half done, and the interval comes last.
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillWithCompletionFinishesEveryChildAndAwaitersResume)
{
    float a = 0, b = 0;
    int childCompletions = 0, callbacks = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Linear(&a, 1, 1).OnComplete([&] { ++childCompletions; }))
        .Append(Linear(&b, 1, 1))
        .AppendCallback([&] { ++callbacks; });
    bool resumed = false;
    auto body = [&]() -> Task<> {
        co_await sequence;
        resumed = true;
    };
    Task<> task = body();
    Step(0.5);
    // At this point the first child is half done, the second has not started and the callback is
    // pending. All of them are carried out in this call, and then the awaiter resumes.
    sequence.Kill(true);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(childCompletions, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(resumed);
}

TEST_F(SequenceTest, AwaitingATweenInsideASequenceResumesAtThatTweensEnd)
{
    float first = 0, second = 0;
    Tween inner = Linear(&first, 1, 0.5f);
    Sequence sequence = Sequence::Create();
    sequence.Append(inner).Append(Linear(&second, 1, 1));
    bool resumed = false;
    auto body = [&]() -> Task<> {
        // The handle stays good after the tween has joined a sequence, and the wait follows that
        // child's own end, not the end of the sequence.
        co_await inner;
        resumed = true;
    };
    Task<> task = body();
    Step(0.5);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(sequence.IsPlaying());
}

TEST_F(SequenceTest, TweenAlreadyInASequenceOrStartedCannotJoinAnother)
{
    engine::ConsoleCapture console;
    float value = 0;
    Tween started = Linear(&value, 1, 1);
    // After this step the tween is running by itself. Append then refuses it with a warning and
    // leaves the sequence empty, with a duration of 0.
    Step(0.1);
    Sequence sequence = Sequence::Create();
    sequence.Append(started);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Warning, "can join a sequence"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0);
}

}

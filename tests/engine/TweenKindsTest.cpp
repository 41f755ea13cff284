/*
 * Runs the shaped motions (jump, shake, rotate, path, counter, typewriter, custom eases) on plain
 * values and compares samples at chosen times with figures worked out by hand. A second group
 * binds tweens to cancellation tokens and to engine objects, and checks what is killed and how
 * awaiters go on. Tests on AsyncFixture step the clock in seconds, while those on EngineTest step
 * whole frames, so the same Step call means different things in the two.
 */
#include "AsyncFixture.h"

#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/TransformProperties.h"
#include "engine/ui/RectProperties.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::Task;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// A plain 3D value with no owner, as the shaped motions see a property.
struct Value3 {
    Vector3 value;
    // The closures and the target all hold this object's address, so it must stay in place for as
    // long as a tween uses the property.
    engine::Vector3Property Property()
    {
        return { [this] { return value; }, [this](Vector3 v) { value = v; }, this, {} };
    }
};

// A tolerance of 0 is passed for final values, which must be the exact end and not merely close to
// it.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenKindsTest : public AsyncFixture {};

TEST_F(TweenKindsTest, AJumpArcsAboveTheStraightLineAndLandsOnTheEnd)
{
    Value3 card { { 0, 0, 0 } };
    Tweens::Jump(card.Property(), { 10, 0, 0 }, 2, 1, 1).SetEase(Ease::Linear);
    Step(0.25);
    // The arc is a parabola over the straight line: a quarter of the way it stands at 4 * 2 * 0.25
    // * 0.75 = 1.5, and half way at the full height of 2.
    ExpectNear(card.value, { 2.5f, 1.5f, 0 });
    Step(0.25);
    ExpectNear(card.value, { 5, 2, 0 });
    Step(0.5);
    ExpectNear(card.value, { 10, 0, 0 }, 0);

    Value3 twice { { 0, 0, 0 } };
    // Two hops share the one second, so the first lands at 0.5 s and the second peaks at 0.75 s.
    Tweens::Jump(twice.Property(), { 4, 0, 0 }, 1, 2, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(twice.value.y, 0, 1e-4); // between the two hops
    Step(0.25);
    EXPECT_NEAR(twice.value.y, 1, 1e-4);
}

TEST_F(TweenKindsTest, AShakeStaysWithinItsStrengthFadesOutAndEndsWhereItStarted)
{
    Value3 camera { { 1, 2, 0 } };
    Tweens::Shake(camera.Property(), { 0.5f, 0.5f, 0 }, 1, 10, 90, true);
    float earlyLargest = 0, lateLargest = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        Step(1.0 / 60);
        Vector3 offset = camera.value - Vector3 { 1, 2, 0 };
        // The strength limits each axis by itself, so the larger axis is measured and not the
        // length of the offset, which could exceed 0.5.
        float size = std::max(std::abs(offset.x), std::abs(offset.y));
        EXPECT_LE(size, 0.5f + 1e-4f);
        // An axis with zero strength must not move at all.
        EXPECT_FLOAT_EQ(offset.z, 0);
        // Comparing the largest offset of the first and last thirds shows the fade without
        // depending on single random samples.
        if (frame <= 20)
            earlyLargest = std::max(earlyLargest, size);
        else if (frame > 40)
            lateLargest = std::max(lateLargest, size);
    }
    EXPECT_GT(earlyLargest, 0.2f);
    EXPECT_LT(lateLargest, earlyLargest);
    ExpectNear(camera.value, { 1, 2, 0 }, 1e-5f);
}

struct TurnCase {
    const char* name;
    float from, to;
    engine::RotateMode mode;
    float atHalf, atEnd;
};

class RotateTest : public AsyncFixture, public testing::WithParamInterface<TurnCase> {};

// Fast takes the shorter way round and Beyond360 the plain difference. From 350 to 10 the
// difference of -340 becomes +20, so the angle passes 360 and ends at 370, not wrapped back to 10.
// From 90 to 1080 the half way value is (90 + 1080) / 2 = 585.
TEST_P(RotateTest, TurnsTheShortestWayOrTheWholeAngle)
{
    const auto& turn = GetParam();
    Value3 euler { { 0, 0, turn.from } };
    Tweens::Rotate(euler.Property(), { 0, 0, turn.to }, 1, turn.mode).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(euler.value.z, turn.atHalf, 1e-3);
    Step(0.5);
    EXPECT_NEAR(euler.value.z, turn.atEnd, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Modes, RotateTest,
    testing::Values(TurnCase { "AcrossZero", 350, 10, engine::RotateMode::Fast, 360, 370 },
        TurnCase { "BackwardsIsShorter", 0, 270, engine::RotateMode::Fast, -45, -90 },
        TurnCase { "ThreeTurns", 90, 1080, engine::RotateMode::Beyond360, 585, 1080 },
        TurnCase { "AsGivenBackwards", 0, 270, engine::RotateMode::Beyond360, 135, 270 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenKindsTest, APathGoesThroughItsWaypointsAtAnEvenSpeed)
{
    Value3 point { { 0, 0, 0 } };
    // The starting value counts as the first point, so the path is 20 units long. A quarter of the
    // time covers 5 units, and three quarters cover 15, which is 5 up the second leg.
    Tweens::Path(point.Property(), { { 10, 0, 0 }, { 10, 10, 0 } }, 1).SetEase(Ease::Linear);
    Step(0.25);
    ExpectNear(point.value, { 5, 0, 0 });
    Step(0.5);
    ExpectNear(point.value, { 10, 5, 0 });
    Step(0.25);
    ExpectNear(point.value, { 10, 10, 0 }, 0);

    Value3 curved { { 0, 0, 0 } };
    Tweens::Path(curved.Property(), { { 10, 10, 0 }, { 20, 0, 0 } }, 1, engine::PathType::CatmullRom).SetEase(Ease::Linear);
    Step(0.5);
    ExpectNear(curved.value, { 10, 10, 0 }, 0.3f); // the middle waypoint, half way along a symmetric curve
    Step(0.5);
    ExpectNear(curved.value, { 20, 0, 0 }, 0);
}

TEST_F(TweenKindsTest, ACounterReportsEveryUpdateAndEndsExactlyEvenInTheBillions)
{
    std::vector<int64_t> values;
    // The end is too large for 32-bit integers, and a float there can only hold multiples of 256,
    // so it would finish on 4,000,000,000. The last report must therefore come from the integer
    // itself, while the middle one is allowed some rounding.
    Tweens::Counter(0, 4'000'000'007, 1, [&](int64_t value) { values.push_back(value); }).SetEase(Ease::Linear);
    StepFrames(10, 0.1);
    // One report for each frame, with none for the starting value.
    ASSERT_EQ(values.size(), 10u);
    EXPECT_NEAR(double(values[4]), 2'000'000'003.5, 300);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 4'000'000'007);
}

TEST_F(TweenKindsTest, ATypewriterRevealsCharactersInOrderAndTreatsPlainTextAsIs)
{
    std::vector<std::string> shown;
    auto record = [&](const std::string& text) { shown.push_back(text); };
    // The accented letter takes two bytes in UTF-8, so revealing by bytes would take six steps and
    // show half a letter.
    Tweens::Typewriter("Héllo", 1, record).SetEase(Ease::Linear);
    StepFrames(5, 0.2);
    EXPECT_THAT(shown, testing::ElementsAre("H", "Hé", "Hél", "Héll", "Héllo"));

    shown.clear();
    // Only the two letters take up time. An opening tag appears with the letter after it, and the
    // closing tag with the last letter.
    Tweens::Typewriter("<b>Hi</b>", 1, record, engine::TextMarkup::Tags).SetEase(Ease::Linear);
    StepFrames(2, 0.5);
    EXPECT_THAT(shown, testing::ElementsAre("<b>H", "<b>Hi</b>"));

    shown.clear();
    // Without the markup argument the tag's three characters are revealed one by one like other
    // text.
    Tweens::Typewriter("<b>", 0.3f, record).SetEase(Ease::Linear);
    StepFrames(3, 0.1);
    EXPECT_THAT(shown, testing::ElementsAre("<", "<b", "<b>"));
}

TEST_F(TweenKindsTest, ACustomCurveAndAFlashEaseShapeAnyTween)
{
    float value = 0;
    Tweens::To(&value, 8, 1).SetEase([](float t) { return t * t * t; });
    Step(0.5);
    // The curve's result scales the distance: 8 * 0.5 cubed = 1.
    EXPECT_FLOAT_EQ(value, 1);

    float red = 0;
    std::vector<float> samples;
    // Four legs of 0.25 s go up, down, up and down. An even number of legs leaves the value at its
    // start, so the finished tween reads 0 and not its end value of 1.
    Tweens::To(&red, 1, 1).SetEase(Ease::Flash, 4).OnUpdate([&] { samples.push_back(red); });
    StepFrames(8, 0.125);
    EXPECT_THAT(samples, testing::ElementsAre(0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0));
}

// The three rules the end-of-hand reveal relies on.
class TokenBoundTweenTest : public AsyncFixture {
protected:
    float value = 0;
    engine::CancellationTokenSource source;
    std::vector<std::string> outcome;

    // Records which way the wait ended, so a test can tell a normal return from a cancellation.
    Task<> AwaitBound(Tween tween)
    {
        try {
            co_await tween.WithCancellation(source.Token());
            outcome.push_back("ended");
        } catch (const engine::OperationCanceled&) {
            outcome.push_back("canceled");
        }
    }
};

TEST_F(TokenBoundTweenTest, ACancelKillsTheTweenWhereItStandsAndTheWaitEndsNormally)
{
    Tween tween = Tweens::To(&value, 1, 1).SetEase(Ease::Linear);
    Task<> task = AwaitBound(tween);
    Step(0.5);
    source.Cancel();
    EXPECT_FALSE(tween.IsActive());
    // A cancel during the wait kills the tween, and a killed tween completes its awaiter normally,
    // so no exception is thrown.
    EXPECT_THAT(outcome, testing::ElementsAre("ended"));
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TokenBoundTweenTest, ATokenCancelledAlreadyKillsAtOnceAndTheWaitFails)
{
    source.Cancel();
    Tween tween = Tweens::To(&value, 1, 1);
    Task<> task = AwaitBound(tween);
    EXPECT_FALSE(tween.IsActive());
    // Here the token was cancelled before the wait began, so the wait itself throws. The tween is
    // killed all the same, before it has written anything.
    EXPECT_THAT(outcome, testing::ElementsAre("canceled"));
    Step(1);
    EXPECT_FLOAT_EQ(value, 0);

    // A sequence given a cancelled token is dead from the start too.
    auto sequence = engine::Sequence::Create().Append(Tweens::To(&value, 1, 1)).SetCancellation(source.Token());
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TokenBoundTweenTest, ABoundTweenNobodyAwaitsIsKilledByTheCancelToo)
{
    // SetCancellation binds the token to the tween itself, so the kill needs no coroutine waiting
    // on it.
    Tween tween = Tweens::To(&value, 1, 1).SetEase(Ease::Linear).SetCancellation(source.Token());
    Step(0.25);
    source.Cancel();
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsActive());
}

class LinkedTweenTest : public qb::test::EngineTest {};

TEST_F(LinkedTweenTest, DestroyingTheObjectKillsItsTweensAndTheirAwaitersGoOn)
{
    auto* rect = engine::RectTransform::CreateObject("Seat");
    float alpha = 0;
    Tween shake = Tweens::Shake(engine::RectProperties::LocalPosition(rect), { 10, 10, 0 }, 2);
    // This tween writes a local float and has no object of its own, so the link is what ties it to
    // the seat. The shake is tied through its property.
    Tween fade = Tweens::To(&alpha, 1, 2).SetLink(rect->Owner());
    bool resumed = false;
    // A coroutine lambda keeps its captures in the closure and not in its own frame, so the
    // closure is a named local that outlives the task.
    auto body = [&]() -> Task<> {
        co_await fade;
        resumed = true;
    };
    Task<> task = body();
    Step(30);
    float halfway = alpha;
    EXPECT_GT(halfway, 0);
    engine::Destroy(rect->Owner());
    // The checks come one frame after Destroy, so they do not require the kill to happen inside
    // that call.
    Step();
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(resumed);
    Step(120);
    EXPECT_FLOAT_EQ(alpha, halfway);
}

}

namespace {

class WorldTweenTest : public qb::test::EngineTest {};

TEST_F(WorldTweenTest, AWorldCardJumpsShakesTurnsAndStopsWithItsObject)
{
    auto* card = engine::Transform::CreateObject("Card");
    card->SetLocalEulerAngles({ 0, 0, 90 });
    Tweens::Jump(engine::TransformProperties::LocalPosition(card), { 4, 0, 0 }, 2, 1, 0.5f).SetEase(Ease::Linear);
    Tweens::Rotate(engine::TransformProperties::LocalEulerAngles(card), { 0, 0, 1080 }, 0.5f, engine::RotateMode::Beyond360)
        .SetEase(Ease::Linear);
    // Fifteen frames are half of the 0.5 s. Both tweens are then at their middle: the jump at its
    // peak of 2, and the angle at 585, which is kept as written and not wrapped.
    Step(15);
    ExpectNear(card->LocalPosition(), { 2, 2, 0 }, 1e-3f);
    EXPECT_NEAR(card->LocalEulerAngles().z, 585, 1e-2);
    Step(15);
    ExpectNear(card->LocalPosition(), { 4, 0, 0 }, 0);

    Tween shake = Tweens::Shake(engine::TransformProperties::LocalScale(card), { 0.2f, 0.2f, 0 }, 1);
    Step(10);
    engine::Destroy(card->Owner());
    Step();
    EXPECT_FALSE(shake.IsActive());
}

}

/*
 * Checks the meter that is told the time of each loop step and whether it showed a frame, and
 * returns a summary once a second has passed. Times are passed in, so no real clock is involved.
 */
#include "engine/FrameRateMeter.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameRateMeter;

TEST(FrameRateMeterTest, SumsUpEachSecondOfStepsAndShownFrames)
{
    FrameRateMeter meter;
    EXPECT_FALSE(meter.Record(10.0, true));   // the first step only starts the count
    for (int frame = 1; frame < 60; ++frame)
        EXPECT_FALSE(meter.Record(10.0 + frame / 60.0, true));
    // The step at 10.0 isn't counted, so 59 steps in the loop and this one make 60.
    auto second = meter.Record(11.0, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->steps, 60);
    EXPECT_EQ(second->shown, 60);
    EXPECT_NEAR(second->ShownPerSecond(), 60, 1e-9);
    EXPECT_NEAR(second->RunFramesPerSecond(), 60, 1e-9);
    EXPECT_NEAR(second->longestRunFrame, 1 / 60.0, 1e-9);

    // The next second counts afresh.
    EXPECT_FALSE(meter.Record(11.5, false));
    second = meter.Record(12.0, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->steps, 2);
    EXPECT_EQ(second->shown, 1);
    // The one shown frame follows a step that showed nothing, so there is no frame time to
    // measure.
    EXPECT_EQ(second->runFrames, 0);
}

TEST(FrameRateMeterTest, ABurstOfFramesAfterIdleStepsCountsOnlyItsOwnFrameTimes)
{
    FrameRateMeter meter;
    meter.Record(0, false);
    double now = 0;
    for (int idle = 0; idle < 5; ++idle)
        meter.Record(now += 0.1, false);
    meter.Record(now += 0.01, true);   // the burst's first frame follows an idle wait
    for (int frame = 0; frame < 19; ++frame)
        meter.Record(now += 0.015, true);
    meter.Record(now += 0.03, true);   // one late frame within the burst
    // Of 21 shown frames the first follows an idle step, which leaves 20 measured: 19 of 0.015 and
    // one of 0.03. The closing second shows nothing and doesn't count as a long frame.
    auto summary = meter.Record(now += 1, false);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->shown, 21);
    EXPECT_EQ(summary->runFrames, 20);
    EXPECT_NEAR(summary->runSeconds, 19 * 0.015 + 0.03, 1e-9);
    EXPECT_NEAR(summary->longestRunFrame, 0.03, 1e-9);
}

}

#pragma once

#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

#include <gtest/gtest.h>

// Starts every test on a fresh manual clock and leaves no task, routine or tween behind.
class AsyncFixture : public testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override
    {
        engine::TweenManager::Reset();
        engine::Scheduler::Reset();
        engine::Time::Reset();
    }

    // One frame of the given real seconds: advance the clock, resume due waits, advance tweens.
    static void Step(double seconds)
    {
        engine::Time::Advance(seconds);
        engine::Scheduler::Tick();
        engine::TweenManager::Tick();
    }

    static void StepFrames(int frames, double seconds)
    {
        for (int frame = 0; frame < frames; ++frame)
            Step(seconds);
    }
};

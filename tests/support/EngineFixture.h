#pragma once

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

namespace qb::test {

// Starts and ends every test with an empty engine: no objects, time at zero, singleton
// state cleared. Step() runs frames on the manual clock; Console() holds what was logged.
class EngineTest : public testing::Test {
protected:
    void SetUp() override { engine::Application::ResetForTests(); }
    void TearDown() override { engine::Application::ResetForTests(); }

    void Step(int frames = 1) { _clock.Step(frames); }
    engine::ConsoleCapture& Console() { return _console; }

private:
    engine::ManualClock _clock;
    engine::ConsoleCapture _console;
};

}

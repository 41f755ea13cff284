#pragma once

#include "engine/MainThread.h"

#include <chrono>
#include <thread>

namespace qb::testing_support {

// Drains the main-thread queue until the condition holds. Bytes on loopback arrive in
// well under a millisecond; the bound only keeps a broken test from hanging.
template <typename Condition>
bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        engine::MainThread::Drain();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}

#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The main-thread work queue. Any thread may Post; the frame loop drains the
// queue at the start of each frame, in the order the work was posted.
class MainThread final {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far (work posted while draining waits for the next drain).
    static size_t Drain();
    static size_t Pending();

    // The thread that first drained the queue, or that called MarkCurrent.
    static void MarkCurrent();
    static bool IsCurrent();
};

}

#pragma once

#include <chrono>
#include <functional>
#include <memory>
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
    // Blocks until some work is waiting or the deadline passes; true when work is waiting.
    // Tests use it to wait for the network without letting game time pass.
    static bool WaitForWork(std::chrono::steady_clock::time_point deadline);

    // How the frame loop sleeps while nothing moves. Without one it waits for posted work
    // only; a window installs one that also wakes on its input. Post calls Wake, from any
    // thread, with the queue's lock held.
    class Sleeper {
    public:
        virtual ~Sleeper() = default;
        virtual void SleepUntil(std::chrono::steady_clock::time_point deadline) = 0;
        virtual void Wake() = 0;
    };
    // Null goes back to waiting for posted work only.
    static void SetSleeper(std::shared_ptr<Sleeper> sleeper);
    // Sleeps until the deadline, posted work or, with a sleeper, whatever else wakes it.
    static void SleepUntil(std::chrono::steady_clock::time_point deadline);

    // The thread that first drained the queue, or that called MarkCurrent.
    static void MarkCurrent();
    static bool IsCurrent();
};

}

/*
 * Passes work from any thread to the one that drains it, through a queue guarded by a single
 * mutex. Post appends and wakes whoever waits, either on the condition variable or in the
 * installed sleeper; Drain takes the whole queue and runs it outside the lock. The shared objects
 * are function-local statics, so they exist from their first use, even during start-up.
 */
#include "engine/MainThread.h"

#include "engine/Debug.h"

#include <atomic>
#include <condition_variable>

namespace engine {

namespace {

std::mutex& QueueMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::condition_variable& WorkPosted()
{
    static std::condition_variable posted;
    return posted;
}

std::vector<std::function<void()>>& Queue()
{
    static std::vector<std::function<void()>> queue;
    return queue;
}

std::shared_ptr<MainThread::Sleeper>& InstalledSleeper()
{
    static std::shared_ptr<MainThread::Sleeper> sleeper;
    return sleeper;
}

std::atomic<std::thread::id>& MainId()
{
    static std::atomic<std::thread::id> id { std::this_thread::get_id() };
    return id;
}

}

void MainThread::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(QueueMutex());
        Queue().push_back(std::move(work));
        // Wake runs under the queue's lock, so it must not call back into functions here that take
        // the same mutex.
        if (auto& sleeper = InstalledSleeper())
            sleeper->Wake();
    }
    WorkPosted().notify_all();
}

size_t MainThread::Drain()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(QueueMutex());
        // Swapping the queue out lets work call Post without a deadlock; what it posts lands in
        // the next batch.
        batch.swap(Queue());
    }
    for (auto& work : batch) {
        // A std::exception is logged and the rest of the batch still runs; the failed item counts
        // in the result.
        try {
            work();
        } catch (const std::exception& error) {
            Debug::LogException(error, "Exception in main-thread work");
        }
    }
    return batch.size();
}

size_t MainThread::Pending()
{
    std::lock_guard lock(QueueMutex());
    return Queue().size();
}

bool MainThread::WaitForWork(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(QueueMutex());
    // The predicate covers work posted before the wait began as well as spurious wake-ups.
    return WorkPosted().wait_until(lock, deadline, [] { return !Queue().empty(); });
}

void MainThread::SetSleeper(std::shared_ptr<Sleeper> sleeper)
{
    std::lock_guard lock(QueueMutex());
    InstalledSleeper() = std::move(sleeper);
}

void MainThread::SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    std::shared_ptr<Sleeper> sleeper;
    {
        std::lock_guard lock(QueueMutex());
        // The shared copy keeps the sleeper alive if it is replaced meanwhile, and lets it sleep
        // without the lock that Post needs.
        sleeper = InstalledSleeper();
    }
    if (sleeper)
        sleeper->SleepUntil(deadline);
    else
        WaitForWork(deadline);
}

void MainThread::MarkCurrent() { MainId() = std::this_thread::get_id(); }
bool MainThread::IsCurrent() { return MainId().load() == std::this_thread::get_id(); }

}

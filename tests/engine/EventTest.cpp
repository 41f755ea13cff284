/*
 * Checks two ways of passing calls on: events, which call their listeners during Raise, and the
 * main thread's queue, which holds posted work until Drain runs it. The event tests change the
 * listeners while a raise is under way, let one throw and let a handle outlive its event. The
 * queue tests post from a second thread and watch how the loop's sleeper is used.
 */
#include "engine/Event.h"
#include "engine/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using engine::Event;
using engine::Subscription;

TEST(EventTest, RaiseCallsListenersInSubscriptionOrder)
{
    Event<int> event;
    std::vector<int> calls;
    auto first = event.Subscribe([&](int value) { calls.push_back(value); });
    auto second = event.Subscribe([&](int value) { calls.push_back(value * 10); });
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int> { 2, 20 }));
}

TEST(EventTest, ListenerRemovedDuringRaiseIsNotCalled)
{
    Event<> event;
    int secondCalls = 0;
    // Declared before the first listener, which captures it by reference and ends it in the middle
    // of the raise.
    Subscription second;
    auto first = event.Subscribe([&] { second.Reset(); });
    second = event.Subscribe([&] { ++secondCalls; });
    event.Raise();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ListenerAddedDuringRaiseWaitsForTheNextRaise)
{
    Event<> event;
    int lateCalls = 0;
    std::optional<Subscription> late;
    auto first = event.Subscribe([&] {
        // The check keeps the second raise from subscribing again, so the count of 1 comes from a
        // single late listener.
        if (!late)
            late = event.Subscribe([&] { ++lateCalls; });
    });
    event.Raise();
    EXPECT_EQ(lateCalls, 0);
    event.Raise();
    EXPECT_EQ(lateCalls, 1);
}

TEST(EventTest, ThrowingListenerIsLoggedAndOthersStillRun)
{
    engine::ConsoleCapture console;
    Event<> event;
    bool ran = false;
    auto bad = event.Subscribe([] { throw std::runtime_error("boom"); });
    auto good = event.Subscribe([&] { ran = true; });
    // Raise doesn't pass the exception on to its caller; it goes to the log and the loop carries
    // on with the next listener.
    event.Raise();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "boom"));
}

TEST(EventTest, HandleOutlivingTheEventIsHarmless)
{
    Subscription handle;
    {
        Event<> event;
        handle = event.Subscribe([] {});
    }
    // The event is already gone, so the handle must notice that instead of reaching into it.
    handle.Reset();
    EXPECT_FALSE(handle.Active());
}

TEST(MainThreadTest, WorkPostedFromAnotherThreadKeepsItsOrder)
{
    std::vector<int> order;
    std::thread poster([&] {
        // The index is captured by value because the loop has long ended when Drain runs the work
        // on this thread. The list therefore needs no lock.
        for (int i = 0; i < 1000; ++i)
            engine::MainThread::Post([&order, i] { order.push_back(i); });
    });
    poster.join();
    EXPECT_EQ(engine::MainThread::Drain(), 1000u);
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(order[i], i);
}

// A window's wait: records what the loop asks of it and what wakes it.
class RecordingSleeper final : public engine::MainThread::Sleeper {
public:
    // Returns at once whatever the time asked for, so the test doesn't wait. The counters are
    // atomic because Wake is called from the posting thread.
    void SleepUntil(std::chrono::steady_clock::time_point) override { ++sleeps; }
    void Wake() override { ++wakes; }
    std::atomic<int> sleeps { 0 };
    std::atomic<int> wakes { 0 };
};

TEST(MainThreadTest, WorkPostedFromAnotherThreadWakesTheLoopsSleeper)
{
    auto sleeper = std::make_shared<RecordingSleeper>();
    engine::MainThread::SetSleeper(sleeper);
    std::thread poster([] { engine::MainThread::Post([] {}); });
    poster.join();
    engine::MainThread::SleepUntil(std::chrono::steady_clock::now());
    EXPECT_EQ(sleeper->wakes, 1);
    EXPECT_EQ(sleeper->sleeps, 1);

    // The test keeps its own pointer, so the counters can still be read after the sleeper is taken
    // away.
    engine::MainThread::SetSleeper(nullptr);
    engine::MainThread::Post([] {});
    EXPECT_EQ(sleeper->wakes, 1) << "a sleeper taken away is never woken again";
    // Without a sleeper the loop waits for posted work, which is already there.
    engine::MainThread::SleepUntil(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    // Both empty jobs, one from the thread and one posted here, are still queued, as sleeping
    // doesn't run them. Draining also leaves the queue empty for later tests.
    EXPECT_EQ(engine::MainThread::Drain(), 2u);
}


}

#include "engine/Delay.h"
#include "engine/Scheduler.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int LiveTweens = 10000;
constexpr int PendingDelays = 1000;

engine::Task<> LongWait() { co_await engine::Delay(1e9); }

// One frame of the async layer: tweens that never end and delays that never
// come due, as a busy screen would have. Argument 0: every tween eases OutQuad;
// 1: the tweens cycle through every ease (the worst case for the ease switch).
template <typename MakeTween>
void RunFrames(benchmark::State& state, MakeTween makeTween)
{
    engine::Time::Reset();
    std::vector<float> values(LiveTweens);
    for (int index = 0; index < LiveTweens; ++index)
        makeTween(values[index], index)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(state.range(0) ? static_cast<engine::Ease>(index % engine::EaseCount) : engine::Ease::OutQuad);
    for (int index = 0; index < PendingDelays; ++index)
        LongWait().Forget();
    for (auto _ : state) {
        engine::Time::Advance(1.0 / 60);
        engine::Scheduler::Tick();
        engine::TweenManager::Tick();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::ActiveCount());
    state.counters["delays"] = static_cast<double>(engine::Scheduler::PendingCount());
    engine::TweenManager::Reset();
    engine::Scheduler::Reset();
}

void BM_FrameWithSetterTweens(benchmark::State& state)
{
    RunFrames(state, [](float& value, int index) {
        return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f + index % 7, 2.0f);
    });
}

void BM_FrameWithPointerTweens(benchmark::State& state)
{
    RunFrames(state, [](float& value, int index) { return engine::Tweens::To(&value, 1.0f + index % 7, 2.0f); });
}

}

BENCHMARK(BM_FrameWithSetterTweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPointerTweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The pictures drawn by code at their full size: the felt is painted when a table first shows.
#include "engine/art/Art.h"

#include <benchmark/benchmark.h>

namespace {

void PaintFelt(benchmark::State& state)
{
    for (auto _ : state) {
        auto felt = engine::Art::Felt();
        benchmark::DoNotOptimize(felt.pixels);
    }
}
BENCHMARK(PaintFelt)->Unit(benchmark::kMillisecond);

}

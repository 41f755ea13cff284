/*
 * Measures the time of one Application::Step, first with updating components alone and then with
 * thousands of running tweens added. Each benchmark resets the application before building its
 * scene and again after the timed loop, so neither inherits the other's objects.
 */
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A component with a little per-frame work, as a widget timer or animation driver has.
class Spinner final : public engine::Component {
public:
    double angle { 0 };

protected:
    void Update() override { angle += 1.5; }
    void LateUpdate() override
    {
        // At 1.5 a frame the angle reaches 360 after 240 frames and stays; the next gives 361.5,
        // which wraps to 1.5.
        if (angle > 360)
            angle -= 360;
    }
};

void OneFrameWithUpdatingComponents(benchmark::State& state)
{
    engine::Application::ResetForTests();
    const auto count = static_cast<int>(state.range(0));
    auto* root = engine::GameObject::Create("Root");
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("Spinner", root)->AddComponent<Spinner>();
    // One step outside the timed loop keeps first-frame work out of the result.
    engine::Application::Step(1.0 / 60);
    for (auto _ : state)
        engine::Application::Step(1.0 / 60);
    state.counters["components"] = count;
    engine::Application::ResetForTests();
}

BENCHMARK(OneFrameWithUpdatingComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The whole frame loop of a busy screen: 1,000 updating components and 10,000 live
// setter tweens (yoyo, never ending) advanced by one Application::Step.
void OneFrameWithComponentsAndTweens(benchmark::State& state)
{
    engine::Application::ResetForTests();
    auto* root = engine::GameObject::Create("Root");
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::Create("Spinner", root)->AddComponent<Spinner>();
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i) {
        // The tweens keep this pointer, so the vector must not grow once they exist.
        float* value = &values[i];
        engine::Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f + static_cast<float>(i % 7), 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Application::Step(1.0 / 60);
    for (auto _ : state) {
        engine::Application::Step(1.0 / 60);
        benchmark::DoNotOptimize(values.data());
    }
    // Runs while the vector is still alive, because the endless tweens write into it.
    engine::Application::ResetForTests();
}

BENCHMARK(OneFrameWithComponentsAndTweens)->Unit(benchmark::kMicrosecond);

}

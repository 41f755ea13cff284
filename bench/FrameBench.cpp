#include "engine/Application.h"
#include "engine/GameObject.h"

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
    engine::Application::Step(1.0 / 60);
    for (auto _ : state)
        engine::Application::Step(1.0 / 60);
    state.counters["components"] = count;
    engine::Application::ResetForTests();
}

BENCHMARK(OneFrameWithUpdatingComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}

// One engine frame of a scene where most components take part in no frame phase (pooled projectiles,
// widgets, markers) and a few update every frame: what walking the components costs.
#include <benchmark/benchmark.h>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace corvane::platform;

namespace {

struct Idle : Component {
};
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
    uint8_t FramePhases() const override { return kUpdatePhase; }
};

void BM_FrameMostlyIdleComponents(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    for (int i = 0; i < int(state.range(0)); ++i) GameObject::Create("idle")->AddComponent<Idle>();
    for (int i = 0; i < 100; ++i) GameObject::Create("ticker")->AddComponent<Ticker>();
    engine.Step(2);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["components"] = double(state.range(0) + 100);
}
BENCHMARK(BM_FrameMostlyIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

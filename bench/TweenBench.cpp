// Tween service: one frame's advance of many running move and scale tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/TweenSystem.h"

using namespace corvane::platform;

namespace {

// n objects, half moving and half scaling, with durations long enough never to end while measured.
struct Scene {
    explicit Scene(int n) {
        engine.log().SetConsole(false);
        for (int i = 0; i < n; ++i) {
            Transform* t = GameObject::Create("b")->transform();
            if (i % 2)
                Tween::LocalMove(t, {float(i), 1, 100}, 1e6f).SetEase(Ease::Linear);
            else
                Tween::Scale(t, 2.0f, 1e6f);
        }
        engine.Step(1);  // start them
    }
    Engine engine{1};
};

// The tween phase alone, as the frame loop runs it after routines.
void BM_TweenUpdate(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    TweenSystem& tweens = scene.engine.System<TweenSystem>();
    for (auto _ : state) tweens.AfterRoutines();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["running"] = double(tweens.runningCount());
}
BENCHMARK(BM_TweenUpdate)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A whole engine frame around the same tweens, for scale.
void BM_TweenFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A projectile returning to its pool kills the tweens on its transform among thousands running.
void BM_TweenKillByTarget(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    TweenSystem& tweens = scene.engine.System<TweenSystem>();
    Transform* t = GameObject::Create("shot")->transform();
    int64_t i = 0;
    for (auto _ : state) {
        Tween::LocalMoveZ(t, 10.0f, 1.0f);
        benchmark::DoNotOptimize(Tween::KillOn(t));
        // Killed slots come back at the end of a tween phase; run one now and then, as frames would.
        if ((++i & 255) == 0) tweens.AfterRoutines();
    }
}
BENCHMARK(BM_TweenKillByTarget)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Tween service: one frame's advance of many running tweens (moves and scales, values with an update
// callback, and a mix), each beside tweeny stepping the same work in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#if CORVANE_HAVE_TWEENY
#include <tweeny/tweeny.h>
#endif

#include "platform/Component.h"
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

// --- values with an update callback, and a mix of the three kinds --------------------------------------

// What a value tween drives: a number the game shows, and a count of updates (the OnUpdate's work).
struct Meter : Component {
    float value = 0;
    int updates = 0;
};

// n objects, each with a meter; kind(i): 0 = local move, 1 = scale, 2 = value with OnUpdate.
struct ValueScene {
    ValueScene(int n, int kinds) {
        engine.log().SetConsole(false);
        meters.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("m");
            Meter* m = go->AddComponent<Meter>();
            meters.push_back(m);
            const int kind = kinds == 1 ? 2 : i % 3;
            if (kind == 0) {
                Tween::LocalMove(go->transform(), {float(i), 1, 100}, 1e6f).SetEase(Ease::Linear);
            } else if (kind == 1) {
                Tween::Scale(go->transform(), 2.0f, 1e6f).SetEase(Ease::Linear);
            } else {
                Tween::To(m, [m] { return m->value; }, [m](float v) { m->value = v; }, 1000.0f, 1e6f)
                    .SetEase(Ease::Linear)
                    .OnUpdate([m] { ++m->updates; });
            }
        }
        engine.Step(1);  // start them
    }
    Engine engine{1};
    std::vector<Meter*> meters;
};

void BM_TweenValueUpdate(benchmark::State& state) {
    ValueScene scene(int(state.range(0)), 1);
    TweenSystem& tweens = scene.engine.System<TweenSystem>();
    for (auto _ : state) tweens.AfterRoutines();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    benchmark::DoNotOptimize(scene.meters[0]->value);
}
BENCHMARK(BM_TweenValueUpdate)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TweenMixedUpdate(benchmark::State& state) {
    ValueScene scene(int(state.range(0)), 3);
    TweenSystem& tweens = scene.engine.System<TweenSystem>();
    for (auto _ : state) tweens.AfterRoutines();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenMixedUpdate)->Arg(5000)->Unit(benchmark::kMicrosecond);

#if CORVANE_HAVE_TWEENY
// The same work through tweeny: each tween's step callback sets what ours sets (the value and the update
// count, or the transform), one step of a 60 Hz frame per tween.
struct TweenyScene {
    TweenyScene(int n, int kinds) {
        engine.log().SetConsole(false);
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("m");
            Meter* m = go->AddComponent<Meter>();
            Transform* t = go->transform();
            const int kind = kinds == 1 ? 2 : i % 3;
            if (kind == 0) {
                const Vector3 from = t->localPosition();
                vectors.push_back(tweeny::from(from.x, from.y, from.z)
                                      .to(float(i), 1.0f, 100.0f)
                                      .during(kDuration)
                                      .onStep([t](float x, float y, float z) {
                                          t->SetLocalPosition({x, y, z});
                                          return false;
                                      }));
            } else if (kind == 1) {
                const Vector3 from = t->localScale();
                vectors.push_back(tweeny::from(from.x, from.y, from.z)
                                      .to(2.0f, 2.0f, 2.0f)
                                      .during(kDuration)
                                      .onStep([t](float x, float y, float z) {
                                          t->SetLocalScale({x, y, z});
                                          return false;
                                      }));
            } else {
                floats.push_back(tweeny::from(m->value).to(1000.0f).during(kDuration).onStep([m](float v) {
                    m->value = v;
                    ++m->updates;
                    return false;
                }));
            }
        }
    }
    void Step() {
        for (auto& t : vectors) t.step(kFrameMs);
        for (auto& t : floats) t.step(kFrameMs);
    }
    static constexpr uint32_t kDuration = 1000000000u;  // ms: never ends while measured
    static constexpr int32_t kFrameMs = 16;
    Engine engine{1};
    std::vector<tweeny::tween<float, float, float>> vectors;
    std::vector<tweeny::tween<float>> floats;
};

void BM_TweenyValueStep(benchmark::State& state) {
    TweenyScene scene(int(state.range(0)), 1);
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenyValueStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TweenyMixedStep(benchmark::State& state) {
    TweenyScene scene(int(state.range(0)), 3);
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenyMixedStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

// tweeny beside the first benchmark: half moves, half scales.
void BM_TweenyMoveScaleStep(benchmark::State& state) {
    TweenyScene scene(int(state.range(0)), 3);
    scene.floats.clear();
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(scene.vectors.size()));
}
BENCHMARK(BM_TweenyMoveScaleStep)->Arg(5000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

// Destroying a tree: one root with n children, each child with a component, freed in one call (as a scene
// change frees a pool's container). Building the tree is outside the measured time.
// Destroying many roots: a scene change of n roots (each with a component), and as many Destroy()
// calls taken in one frame's flush.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

using namespace corvane::platform;

namespace {

struct Payload : Component {
    float damage = 0;
};

// Routines running elsewhere in the scene (delayed calls, timers), which a destroy must not walk once per
// destroyed component.
struct Waiter : Component {
    static Routine Wait() {
        for (;;) co_await NextFrame{};
    }
    void Start() override { StartRoutine(Wait()); }
};

void BM_DestroyTreeWithChildren(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    const int n = int(state.range(0));
    // Bystanders: objects that stay, as the rest of a scene would, a few thousand of them with a routine.
    for (int i = 0; i < 1000; ++i) GameObject::Create("stays");
    for (int i = 0; i < int(state.range(1)); ++i) GameObject::Create("waits")->AddComponent<Waiter>();
    engine.Step(1);
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* root = GameObject::Create("container");
        for (int i = 0; i < n; ++i) {
            GameObject* child = GameObject::Create("child");
            child->AddComponent<Payload>();
            child->transform()->SetParent(root->transform(), false);
        }
        state.ResumeTiming();
        engine.DestroyNow(root);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_DestroyTreeWithChildren)
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({16000, 0})
    ->Args({16000, 2000})
    ->Unit(benchmark::kMillisecond);

// The objects a scene change takes, made outside the measured time.
void MakeRoots(int n) {
    for (int i = 0; i < n; ++i) GameObject::Create("root")->AddComponent<Payload>();
}

void BM_SceneChangeRoots(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        MakeRoots(n);
        state.ResumeTiming();
        engine.ClearScene();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_SceneChangeRoots)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_DestroyRootsInOneFrame(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    const int n = int(state.range(0));
    std::vector<GameObject*> roots;
    for (auto _ : state) {
        state.PauseTiming();
        roots.clear();
        for (int i = 0; i < n; ++i) {
            roots.push_back(GameObject::Create("root"));
            roots.back()->AddComponent<Payload>();
        }
        state.ResumeTiming();
        for (GameObject* go : roots) GameObject::Destroy(go);
        engine.Step(1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_DestroyRootsInOneFrame)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

// Destroying a tree: one root with n children, each child with a component, freed in one call (as a scene
// change frees a pool's container). Building the tree is outside the measured time.
#include <benchmark/benchmark.h>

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
    void Start() override { StartCoroutine(Wait()); }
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

}  // namespace

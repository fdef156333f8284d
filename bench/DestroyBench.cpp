// Destroying a tree: one root with n children, each child with a component, freed in one call (as a scene
// change frees a pool's container). Building the tree is outside the measured time.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace corvane::platform;

namespace {

struct Payload : Component {
    float damage = 0;
    uint8_t FramePhases() const override { return kNoFramePhase; }
};

void BM_DestroyTreeWithChildren(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    const int n = int(state.range(0));
    // Bystanders: objects that stay, as the rest of a scene would.
    for (int i = 0; i < 1000; ++i) GameObject::Create("stays");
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
BENCHMARK(BM_DestroyTreeWithChildren)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

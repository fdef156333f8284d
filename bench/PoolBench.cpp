// Object pool throughput: spawn/despawn pairs on a warm sub-pool (reuse only, nothing is built).
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"

using namespace corvane::platform;

namespace {

struct Payload : Component {
    float damage = 0;
    void OnEnable() override { damage = 1; }
};

constexpr int kPairs = 10000;

// Runs before the timing loop in both benchmarks, so the cost of the preload stays out of the
// measured time.
Pool* MakePool(int preload) {
    Pool* pool = Pool::Create("Bullet");
    PoolOptions o;
    o.preload = preload;
    o.cullDespawned = true;
    // Neither benchmark preloads or holds more than 50 instances at once, half of this threshold.
    o.cullAbove = 100;
    o.cullDelay = 5;
    // This name is the key that Spawn and GetSubPool use below, so all of them must change
    // together.
    pool->CreateSubPool(
        "FlyingSword",
        [] {
            GameObject* go = GameObject::Create("FlyingSword");
            go->AddComponent<Payload>();
            return go;
        },
        o);
    return pool;
}

// 10,000 spawn-then-despawn pairs, one instance live at a time.
void BM_PoolSpawnDespawnPairs(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    Pool* pool = MakePool(5);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            Transform* t = pool->Spawn("FlyingSword");
            benchmark::DoNotOptimize(t);
            pool->Despawn(t);
        }
    }
    // One item is a whole pair, so the reported rate counts a spawn and its despawn once.
    state.SetItemsProcessed(state.iterations() * kPairs);
    state.counters["instances"] = double(pool->GetSubPool("FlyingSword")->createdCount());
}
BENCHMARK(BM_PoolSpawnDespawnPairs)->Unit(benchmark::kMillisecond);

// The same 10,000 pairs as volleys: 50 live at once, then all returned (a sword fan).
void BM_PoolSpawnDespawnVolleys(benchmark::State& state) {
    Engine engine{1};
    engine.log().SetConsole(false);
    // Matches the size of live, so a full volley needs no more instances than were preloaded.
    Pool* pool = MakePool(50);
    Transform* live[50];
    for (auto _ : state) {
        // 10000 / 50 gives 200 volleys of 50 pairs; a volley size that doesn't divide kPairs
        // evenly would make the item count below too high.
        for (int v = 0; v < kPairs / 50; ++v) {
            // Taking t by reference stores each pointer in live for the despawn loop.
            for (auto& t : live) t = pool->Spawn("FlyingSword", {0, 1, 0.5f}, Quaternion::identity());
            for (auto* t : live) pool->Despawn(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    state.counters["instances"] = double(pool->GetSubPool("FlyingSword")->createdCount());
}
BENCHMARK(BM_PoolSpawnDespawnVolleys)->Unit(benchmark::kMillisecond);

}  // namespace

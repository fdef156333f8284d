// What the weapons cost at the heaviest load the tables allow: every family at its count cap (swords
// 50, the others 20) and its cooldown floor, 50 monsters in reach, the stage in play. One iteration is
// one whole frame holding one fixed step: the five managers and every projectile, the ray fans, the
// contact pass, routines, tweens, the damage numbers and the pools.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "battle/GameLayers.h"
#include "battle/StationManager.h"
#include "battle/weapons/Bullet.h"
#include "battle/weapons/FireManager.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/SymbolManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using platform::GameObject;

// The state machine only: no stage setup, no spawning.
class BenchStation : public StationManager {
public:
    void OnGameWaitingStart() override {}
    void CreatMonsters() override { currentdown = 1e9f; }
    void GetRanke() override {}
};

// A monster that takes every hit and never dies, so the load stays the same.
class BenchMonster : public platform::Component {
public:
    int64_t hits = 0;
    void OnTriggerEnter(platform::Collider* other) override {
        if (other->gameObject()->GetComponent<Bullet>()) ++hits;
    }
};

class HeavyWorld {
public:
    HeavyWorld() : engine(5) {
        engine.log().SetConsole(false);
        char tmpl[] = "/tmp/corvane-bench-weapons-XXXXXX";
        folder = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-weapons";
        platform::Application::Get().SetPersistentDataPath((folder / "data").string());
        auto& catalogue = platform::AssetCatalogue::Get();
        RegisterShippedAssets(catalogue);
        catalogue.RegisterModel("BenchAudioPool", [] { return GameObject::Create("AudioPool"); });
        tables = GameObject::Create("ReadJson")
                     ->AddComponent<ReadJson>(std::string("BenchAudioPool"), std::vector<std::shared_ptr<platform::Sprite>>{});
        for (int i = 0; i < 100000 && tables->tablesLoaded() < 25; ++i) engine.Step();
        engine.Step(5);
        if (tables->tablesLoaded() != 25) return;

        // Counts at their caps, cooldowns at their floors.
        for (const char* f : {"sword", "fruity", "light", "fire", "orb"}) Base(std::string(f) + "CD", 1e9);
        Base("swordNum", 50);
        for (const char* f : {"fruityNum", "lightNum", "fireNum", "orbNum"}) Base(f, 20);

        station = GameObject::Create("StationManager")->AddComponent<BenchStation>();
        station->BulletPool = MakePool("Bullet", {"FlyingSword", "Symbol", "Lightning", "OrbBullet", "Fire"});
        station->ObrEnemyPool = MakePool("OrbManager", {"Orb"});
        station->BulletDamagePool = MakePool("BulletDamage", {"bulletDamage"});
        engine.Step();
        station->GameState = EGameState::Playing;

        // 50 monsters on the track ahead, in the reach of every family.
        for (int i = 0; i < 50; ++i) {
            GameObject* m = GameObject::Create("Monster");
            m->SetLayer(GameLayers::kEnemy);
            m->transform()->SetPosition({i % 2 == 0 ? -1.0f : 1.0f, 0, 3.0f + 0.25f * float(i)});
            m->AddComponent<platform::BoxCollider>(platform::Vector3{1.2f, 2.4f, 1.2f}, platform::Vector3{0, 1.2f, 0});
            monsters.push_back(m->AddComponent<BenchMonster>());
        }
        GameObject* player = GameObject::Create("Player");
        player->SetLayer(GameLayers::kPlayer);
        player->AddComponent<FlyingSwordManager>();
        player->AddComponent<SymbolManager>();
        player->AddComponent<LightningManager>();
        player->AddComponent<OrbManager>();
        player->AddComponent<FireManager>();
        ok = true;
    }
    ~HeavyWorld() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Base(const std::string& key, double value) {
        tables->AttributeDics.at(key).value = value;
        for (Attribute& a : tables->Attributes)
            if (a.attrName == key) a.value = value;
    }
    platform::Pool* MakePool(const char* name, std::vector<const char*> items) {
        platform::Pool* pool = platform::Pool::Create(name);
        platform::PoolOptions o;  // the stage's options
        o.preload = 5;
        o.cullDespawned = true;
        o.cullAbove = 10;
        o.cullDelay = 5;
        o.cullMaxPerPass = 5;
        for (const char* item : items)
            if (auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(item)) pool->CreateSubPool(*model, o);
        return pool;
    }
    int64_t Hits() const {
        int64_t n = 0;
        for (auto* m : monsters) n += m->hits;
        return n;
    }

    platform::Engine engine;
    fs::path folder;
    ReadJson* tables = nullptr;
    BenchStation* station = nullptr;
    std::vector<BenchMonster*> monsters;
    bool ok = false;
};

void BM_WeaponsHeaviestFixedStep(benchmark::State& state) {
    HeavyWorld w;
    if (!w.ok) {
        state.SkipWithError("the tables did not load");
        return;
    }
    w.engine.RunFor(10.0f, platform::Engine::kFixedDeltaTime);  // every family running, pools grown
    const int64_t hitsBefore = w.Hits();
    int64_t steps = 0;
    for (auto _ : state) {
        w.engine.Frame(platform::Engine::kFixedDeltaTime);
        ++steps;
    }
    state.counters["projectiles"] = double(w.station->BulletPool->spawnedCount());
    state.counters["numbers"] = double(w.station->BulletDamagePool->spawnedCount());
    state.counters["hits/step"] = steps ? double(w.Hits() - hitsBefore) / double(steps) : 0;
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WeaponsHeaviestFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace corvane

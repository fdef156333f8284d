// One simulated minute of stage 1 with all five weapon families firing, headless: the real
// "StationScene" from the shipped tables and models, the avatar walking and fighting with its own
// weapons (one of each family more than the bare profile has, so the four that start at none fire
// too), and a bot that takes every screen's way back into play. The figure is simulated seconds per
// real second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/AssetSetup.h"
#include "app/StationScene.h"
#include "battle/Player.h"
#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "profile/PlayerData.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Simulated time, not wall time: each iteration plays this many seconds of stage and adds the same
// figure to `simulated`.
constexpr float kMinute = 60.0f;
constexpr float kFrame = 1.0f / 60.0f;

// Each iteration builds an engine, loads the stage, plays it and tears it down. Only the play loop
// runs with the benchmark's timer on; `real` is measured over that same loop with a separate
// clock, because the reported ratio needs the seconds inside the function.
void BM_WeaponsStageOneMinute(benchmark::State& state) {
    char tmpl[] = "/tmp/corvane-bench-weapons-stage-XXXXXX";
    const fs::path data = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path();
    int64_t spawned = 0, projectiles = 0, frames = 0;
    double simulated = 0, real = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<platform::Engine>(1);
        engine->log().SetConsole(false);
        platform::Application::Get().SetPersistentDataPath(data.string());
        auto& catalogue = platform::AssetCatalogue::Get();
        RegisterShippedAssets(catalogue);
        RegisterStationScene(catalogue);
        catalogue.RegisterModel("BenchAudioPool", [] { return platform::GameObject::Create("AudioPool"); });
        bool ready = false;
        // The handler writes to `ready`, a local of this iteration, so it has to be removed before
        // the iteration ends. It is registered before ReadJson is created so that the event cannot
        // fire unheard.
        const EventHandlerFunction onReady(&ready, std::function<void()>([&ready] { ready = true; }));
        EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, onReady);
        ReadJson* tables = platform::GameObject::Create("ReadJson")
                               ->AddComponent<ReadJson>(std::string("BenchAudioPool"),
                                                        std::vector<std::shared_ptr<platform::Sprite>>{});
        // The result is not taken here; `ready` itself is tested further down, together with
        // `armed`.
        engine->RunUntil([&] { return ready; }, 30.0f);
        EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, onReady);
        // The level and the extra weapons go into the profile before the scene loads. The buff ids
        // come from the tables, so this has to follow the wait above.
        PlayerData* profile = PlayerData::Instance();
        profile->SetCurrentLevel(1);
        for (const char* key : {"fruityNum", "lightNum", "fireNum", "orbNum"})
            profile->AddBuff(tables->AttributeDics.at(key).id, 1);
        auto load = platform::Assets::LoadScene("StationScene");
        engine->RunUntil([&] { return load->IsDone(); }, 5.0f);
        StationManager* sm = StationManager::Existing();
        // A null `sm` short-circuits to false. Otherwise frames run until the stage reports
        // Waiting and the player exists with its fireManager set, which stands for the weapons
        // being attached.
        const bool armed = sm && engine->RunUntil(
                                     [&] {
                                         const Player* p = Player::Existing();
                                         return sm->OldGameState == EGameState::Waiting && p && bool(p->fireManager);
                                     },
                                     5.0f);
        // Leaves with break, not return, so the counters after the loop are still set; with no
        // time played, `real` is 0 and the ratio is reported as 0.
        if (!ready || !armed) {
            state.SkipWithError("the stage did not load or the weapons were not attached");
            break;
        }
        sm->GameState = EGameState::Playing;
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        const int total = int(kMinute / kFrame);
        for (int f = 0; f < total; ++f) {
            // The bot: every screen that pauses the stage is answered at once (revive, a card taken).
            if (sm->GameState == EGameState::None && !sm->isSettled) {
                // A player without health has to be revived; any other pause is lifted by setting
                // the state back to Playing. A settled stage gets no answer, and its remaining
                // frames simply run on.
                if (sm->playerRealHp <= 0) sm->Reveive();
                else sm->GameState = EGameState::Playing;
            }
            engine->Frame(kFrame);
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += kMinute;

        state.PauseTiming();
        // The stage and pool counts are read while the engine still exists, since the reset below
        // ends it.
        spawned += sm->indexForEnemyCreating;
        // Adds up the objects each sub-pool created, not those in flight, so a reused projectile
        // counts once.
        if (auto* bullets = platform::Pool::Find("Bullet"))
            for (const auto& sub : bullets->subPools()) projectiles += sub->createdCount();
        frames += total;
        // Destroyed by hand while the timer is paused; left to the end of the scope, the teardown
        // would fall after ResumeTiming and be measured.
        engine.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    // With three iterations, 180 simulated seconds played in 6 real ones give 30.
    state.counters["sim_x_realtime"] = real > 0 ? simulated / real : 0;
    state.counters["rows_spawned/min"] = state.iterations() ? double(spawned) / double(state.iterations()) : 0;
    state.counters["projectiles_made/min"] = state.iterations() ? double(projectiles) / double(state.iterations()) : 0;
}
// The count is fixed, so the library does not search for one by repeating whole simulated minutes.
BENCHMARK(BM_WeaponsStageOneMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace corvane

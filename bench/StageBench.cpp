// One simulated minute of stage 1, headless: the real "StationScene" from the shipped tables and models,
// the avatar walking, spawning at the shipped rhythm, monsters hurt by test projectiles (a turret that
// shoots the nearest one ahead every 0.1 s, as a weapon would), and a bot that takes every screen's way
// back into play. The figure is simulated seconds per real second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "../tests/battle/TestProjectiles.h"
#include "app/AssetSetup.h"
#include "app/StationScene.h"
#include "battle/Enemy.h"
#include "battle/StationManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr float kSimulatedSeconds = 60.0f;
constexpr float kFrame = 1.0f / 60.0f;

void BM_StageOneMinuteHeadless(benchmark::State& state) {
    char tmpl[] = "/tmp/corvane-bench-stage-XXXXXX";
    const fs::path data = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path();
    int64_t spawned = 0, shots = 0, frames = 0;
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
        const EventHandlerFunction onReady(&ready, std::function<void()>([&ready] { ready = true; }));
        EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, onReady);
        platform::GameObject::Create("ReadJson")
            ->AddComponent<ReadJson>(std::string("BenchAudioPool"), std::vector<std::shared_ptr<platform::Sprite>>{});
        engine->RunUntil([&] { return ready; }, 30.0f);
        EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, onReady);
        PlayerData::Instance()->SetCurrentLevel(1);
        auto load = platform::Assets::LoadScene("StationScene");
        engine->RunUntil([&] { return load->IsDone(); }, 5.0f);
        StationManager* sm = StationManager::Existing();
        if (!ready || !sm) {
            state.SkipWithError("the stage did not load");
            break;
        }
        engine->RunUntil([&] { return sm->OldGameState == EGameState::Waiting && bool(sm->playerPrefab); }, 5.0f);
        engine->Step(10);  // the pools' loads complete
        auto* turret = platform::GameObject::Create("Turret")->AddComponent<testkit::ProjectileTurret>();
        sm->GameState = EGameState::Playing;
        state.ResumeTiming();

        const int total = int(kSimulatedSeconds / kFrame);
        for (int f = 0; f < total; ++f) {
            // The bot: every screen that pauses the stage is answered at once (revive, a card taken).
            if (sm->GameState == EGameState::None && !sm->isSettled) {
                if (sm->playerRealHp <= 0) sm->Reveive();
                else sm->GameState = EGameState::Playing;
            }
            engine->Frame(kFrame);
        }

        state.PauseTiming();
        spawned += sm->indexForEnemyCreating;
        shots += turret->shots;
        frames += total;
        engine.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    // Simulated seconds per real second of the timed part.
    state.counters["sim_per_real"] = benchmark::Counter(double(state.iterations()) * kSimulatedSeconds,
                                                        benchmark::Counter::kIsRate);
    state.counters["rows_spawned"] = benchmark::Counter(double(spawned), benchmark::Counter::kAvgIterations);
    state.counters["shots"] = benchmark::Counter(double(shots), benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageOneMinuteHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace corvane

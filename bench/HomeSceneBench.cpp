// The home scene, headless, with the shipped tables and art: the boot to it (the first scene's tables
// and icons, the login played offline, "MainScene" until its home panel has started), building
// "MainScene" again (the way back from every stage), and one idle frame of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/FirstScene.h"
#include "app/LoginScene.h"
#include "core/UIManager.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "ui/home/HomePanel.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

bool HomeReady(platform::Engine& engine) {
    UIManager* ui = UIManager::Existing();
    auto* home = ui ? dynamic_cast<HomePanel*>(ui->GetUIPanel("UIPanel/HomePanel")) : nullptr;
    return engine.activeSceneName() == "MainScene" && home && home->isInited;
}

struct BootedHome {
    BootedHome() {
        char tmpl[] = "/tmp/corvane-bench-home-XXXXXX";
        folder = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-home";
        engine = std::make_unique<platform::Engine>(1);
        engine->log().SetConsole(false);
        engine->SetPresentsFrames(false);  // as a headless run starts
        platform::Application::Get().SetPersistentDataPath(folder.string());
        LoadFirstScene();
        ok = RunToHomeAsPlayer(30);  // through the login, offline
    }
    ~BootedHome() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::unique_ptr<platform::Engine> engine;
    bool ok = false;
};

// A headless start on a new profile, from the first scene to the home panel started.
void BM_HeadlessBootToHome(benchmark::State& state) {
    std::optional<BootedHome> home;
    for (auto _ : state) {
        home.emplace();
        const bool ok = home->ok;
        state.PauseTiming();  // the teardown and the folder's removal are not the boot
        home.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the home scene was not reached");
            break;
        }
    }
}
BENCHMARK(BM_HeadlessBootToHome)->Unit(benchmark::kMillisecond);

// Back home from a stage: the scene load, its factory, and the frames until the home panel started.
void BM_HomeSceneLoad(benchmark::State& state) {
    BootedHome home;
    if (!home.ok) state.SkipWithError("the home scene was not reached");
    int64_t frames = 0;
    for (auto _ : state) {
        platform::Assets::LoadScene("MainScene");
        home.engine->Step(2);  // the load completes, the new home panel starts
        frames += 2;
        while (!HomeReady(*home.engine)) {
            home.engine->Step();
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HomeSceneLoad)->Unit(benchmark::kMillisecond);

// One frame of the home screen with nothing happening (the stage select shown).
void BM_HomeIdleFrame(benchmark::State& state) {
    BootedHome home;
    if (!home.ok) state.SkipWithError("the home scene was not reached");
    home.engine->RunFor(1);
    for (auto _ : state) home.engine->Step();
}
BENCHMARK(BM_HomeIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

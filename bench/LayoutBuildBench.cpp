// Building a screen from its layout against building the same screen in code, side by side in one
// run: each iteration builds the screen both ways (alternating which goes first) and the counters
// give the mean of each and their ratio. The layout is read once, as the game does; what is timed is
// the build of the tree and the filling of its fields.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "app/codebuilt/CodeBuiltScreens.h"
#include "battle/StationManager.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

class World {
public:
    World() : engine(5) {
        engine.log().SetConsole(false);
        char tmpl[] = "/tmp/corvane-bench-layouts-XXXXXX";
        folder = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-layouts";
        platform::Application::Get().SetPersistentDataPath((folder / "data").string());
        RegisterShippedAssets(platform::AssetCatalogue::Get());
        platform::AssetCatalogue::Get().RegisterModel("BenchAudioPool", [] { return platform::GameObject::Create("AudioPool"); });
        platform::GameObject* go = platform::GameObject::Create("ReadJson");
        tables = go->AddComponent<ReadJson>(std::string("BenchAudioPool"), std::vector<std::shared_ptr<platform::Sprite>>{});
        for (int i = 0; i < 100000 && tables->iconsArrived() < tables->iconsNeeded(); ++i) engine.Step();
        platform::GameObject::Create("StationManager")->AddComponent<StationManager>();
        engine.Step(2);
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bool ready() const { return tables->tablesLoaded() == 25; }

    platform::Engine engine;
    fs::path folder;
    ReadJson* tables = nullptr;
};

void BM_LayoutVsCode(benchmark::State& state, const char* key, platform::GameObject* (*byCode)()) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key);
    platform::GameObject::DestroyImmediate(model->Instantiate(nullptr));  // the document is read once, before timing
    using Clock = std::chrono::steady_clock;
    double codeSeconds = 0, layoutSeconds = 0;
    long n = 0;
    auto time = [](const std::function<platform::GameObject*()>& build, double& total) {
        const auto t0 = Clock::now();
        platform::GameObject* go = build();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        platform::GameObject::DestroyImmediate(go);
    };
    for (auto _ : state) {
        auto code = [&] { return byCode(); };
        auto layout = [&] { return model->Instantiate(nullptr); };
        if (n % 2 == 0) {
            time(code, codeSeconds);
            time(layout, layoutSeconds);
        } else {
            time(layout, layoutSeconds);
            time(code, codeSeconds);
        }
        ++n;
    }
    state.counters["code_us"] = codeSeconds / double(n) * 1e6;
    state.counters["layout_us"] = layoutSeconds / double(n) * 1e6;
    state.counters["layout_per_code"] = layoutSeconds / codeSeconds;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LayoutVsCode, HomePanel, "UIPanel/HomePanel", codebuilt::BuildHomePanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, StationPanel, "UIPanel/StationPanel", codebuilt::BuildStationPanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, PreparePanel, "UIPanel/PreparePanel", codebuilt::BuildPreparePanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, TriadDropPanel, "UIPanel/TriadDropPanel", codebuilt::BuildTriadDropPanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, EquipPanel, "UIPanel/EquipPanel", codebuilt::BuildEquipPanel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutVsCode, BoxPanel, "UIPanel/BoxPanel", codebuilt::BuildBoxPanel)->Unit(benchmark::kMillisecond);

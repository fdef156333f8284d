// Start-up loading, headless: from the creation of ReadJson to the ready event, with the shipped tables and
// icons read through the catalogue and engine frames pumped; beside it, parsing the 25 documents alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AssetSetup.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "bench/ShippedTables.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// mkdtemp writes the unique name over the X's in place, so the template has to be a writable
// array, and the path is built from it only after the call succeeds.
fs::path TempFolder() {
    char tmpl[] = "/tmp/corvane-bench-load-XXXXXX";
    return mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path();
}

void BM_StartupLoadTablesAndIcons(benchmark::State& state) {
    const fs::path data = TempFolder();
    int64_t frames = 0, icons = 0;
    for (auto _ : state) {
        // Each iteration builds its own engine and registers the assets again off the clock, so
        // the timed part starts at the creation of ReadJson.
        state.PauseTiming();
        auto engine = std::make_unique<platform::Engine>(1);
        engine->log().SetConsole(false);
        platform::Application::Get().SetPersistentDataPath(data.string());
        RegisterShippedAssets(platform::AssetCatalogue::Get());
        platform::AssetCatalogue::Get().RegisterModel("BenchAudioPool",
                                                      [] { return platform::GameObject::Create("AudioPool"); });
        bool ready = false;
        // The callback holds a reference to this iteration's flag, so the same handler object is
        // kept for the removal below, before the flag goes out of scope.
        const EventHandlerFunction onReady(&ready, std::function<void()>([&ready] { ready = true; }));
        EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, onReady);
        state.ResumeTiming();

        platform::GameObject* go = platform::GameObject::Create("ReadJson");
        ReadJson* rj = go->AddComponent<ReadJson>(std::string("BenchAudioPool"),
                                                  std::vector<std::shared_ptr<platform::Sprite>>{});
        int n = 0;
        // The cap turns a load that never signals into a reported error instead of an endless
        // loop; n ends as the number of frames stepped.
        while (!ready && n < 100000) {
            engine->Step();
            ++n;
        }

        state.PauseTiming();
        EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_LOADSCENE_RESOURCE_LOADED, onReady);
        if (!ready) state.SkipWithError("the ready event never came");
        // Overwritten on each pass, so the counters show the last iteration's figures, not a sum
        // or a mean.
        frames = n;
        icons = static_cast<int64_t>(rj->AllIcon.size());
        // Reset by hand while the clock is stopped; left to the end of the scope, the teardown
        // would run after ResumeTiming and be timed.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["icons"] = static_cast<double>(icons);
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_StartupLoadTablesAndIcons)->Unit(benchmark::kMillisecond);

// The parsing share: the 25 documents from memory into their records.
void BM_ParseAllShippedTables(benchmark::State& state) {
    std::vector<std::string> texts;
    int64_t bytes = 0;
    // Files are read here, before the loop, so only parsing is timed. The texts lie in TableKeys
    // order.
    for (std::string_view key : TableKeys) {
        texts.push_back(bench::ShippedTableText(key));
        bytes += static_cast<int64_t>(texts.back().size());
    }
    for (auto _ : state) {
        size_t i = 0, rows = 0;
        ForEachTable([&](std::string_view key, auto type) {
            using R = typename decltype(type)::type;
            // The text is picked by position, not by key, so ForEachTable has to visit the tables
            // in the order of TableKeys.
            rows += ParseTable<R>(key, texts[i++]).size();
        });
        benchmark::DoNotOptimize(rows);
    }
    // bytes is the size of one pass over the texts: 10 iterations over 2000 bytes count as 20000.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ParseAllShippedTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

// What the battle screens cost: building each panel model, one draw of the three-choice cards, and the
// settlement's profile payout stored as one change against four separate saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "app/BattlePanels.h"
#include "battle/StationManager.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "profile/PlayerData.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

class World {
public:
    World() : engine(5) {
        engine.log().SetConsole(false);
        char tmpl[] = "/tmp/corvane-bench-screens-XXXXXX";
        folder = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-screens";
        platform::Application::Get().SetPersistentDataPath((folder / "data").string());
        RegisterShippedAssets(platform::AssetCatalogue::Get());
        platform::AssetCatalogue::Get().RegisterModel("BenchAudioPool", [] { return platform::GameObject::Create("AudioPool"); });
        platform::GameObject* go = platform::GameObject::Create("ReadJson");
        tables = go->AddComponent<ReadJson>(std::string("BenchAudioPool"), std::vector<std::shared_ptr<platform::Sprite>>{});
        for (int i = 0; i < 100000 && tables->iconsArrived() < tables->iconsNeeded(); ++i) engine.Step();
        profile = PlayerData::Instance();
        stage = platform::GameObject::Create("StationManager")->AddComponent<StationManager>();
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
    PlayerData* profile = nullptr;
    StationManager* stage = nullptr;
};

platform::GameObject* Build(const char* key) {
    return platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key)->Instantiate(nullptr);
}

void BM_BuildPanel(benchmark::State& state, const char* key) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    for (auto _ : state) {
        platform::GameObject* go = Build(key);
        state.PauseTiming();
        platform::GameObject::DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_BuildPanel, TriadDropPanel, TriadDropPanel::kName)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildPanel, WinPanel, WinPanel::kName)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildPanel, PreparePanel, PreparePanel::kName)->Unit(benchmark::kMicrosecond);

// One draw of the cards: the first screen of a stage, then a later one of a fixed type.
void BM_TriadDraw(benchmark::State& state) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    auto* panel = Build(TriadDropPanel::kName)->GetComponent<TriadDropPanel>();
    w.stage->isFirstTriadsDrop = state.range(0) == 0;
    w.profile->SetFirstSelectType(3);
    for (auto _ : state) panel->RefTriadsDrop();
    state.counters["cards"] = panel->shownCards();
}
BENCHMARK(BM_TriadDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The settlement payout: coins, experience, unlock mark and a chest, stored as one change (1) or as
// four saves (0).
void BM_SettlementPayout(benchmark::State& state) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    std::vector<std::optional<BoxItemData_GK>> empty(3);
    for (auto _ : state) {
        state.PauseTiming();
        w.profile->SetBoxItem_GK(empty);
        state.ResumeTiming();
        auto payout = [&] {
            w.profile->SetCoinNum(w.profile->CoinNum() + 10);
            w.profile->SetExp(w.profile->Exp());
            w.profile->SetUnlockLevel(std::max(w.profile->UnlockLevel(), 2));
            w.profile->AddBox_GK(7);
        };
        if (state.range(0) == 1) w.profile->ChangeTogether(payout);
        else payout();
    }
}
BENCHMARK(BM_SettlementPayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

// What the battle screens cost: building each panel model, one draw of the three-choice cards, and the
// settlement's profile payout stored as one change against four separate saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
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

class World : public bench::BenchWorld {
public:
    World() : BenchWorld(5, "screens") {
        profile = PlayerData::Instance();
        stage = platform::GameObject::Create("StationManager")->AddComponent<StationManager>();
        engine.Step(2);
    }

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
        // Puts back three empty slots untimed, so that AddBox_GK meets the same state in each
        // round instead of the chests of earlier rounds.
        w.profile->SetBoxItem_GK(empty);
        state.ResumeTiming();
        auto payout = [&] {
            // Coins go up by 10 from the current value, while experience is written back
            // unchanged, so the payout stores it without raising it. The max keeps the unlock mark
            // from falling: 1 becomes 2, 5 stays 5.
            w.profile->SetCoinNum(w.profile->CoinNum() + 10);
            w.profile->SetExp(w.profile->Exp());
            w.profile->SetUnlockLevel(std::max(w.profile->UnlockLevel(), 2));
            w.profile->AddBox_GK(7);
        };
        // Both arguments run the same lambda, so the difference between them is the cost of the
        // extra saves.
        if (state.range(0) == 1) w.profile->ChangeTogether(payout);
        else payout();
    }
}
BENCHMARK(BM_SettlementPayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

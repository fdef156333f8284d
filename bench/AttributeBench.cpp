// What the battle and the equipment screen pay: one attribute getter with four worn items (each with its
// entries), and wearing an item while the bag holds 500 (two sorts and two device saves of the record).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "data/ReadJson.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "profile/GetAttribute.h"
#include "profile/PlayerData.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The shipped tables loaded, the profile made, its saves going to a private data folder.
class World : public bench::BenchWorld {
public:
    World() : BenchWorld(3, "attr") {
        profile = PlayerData::Instance();
        engine.Step();
        engine.SetNowProvider([] { return platform::DateTime{2026, 7, 4, 18, 5, 9, 0}; });
        profile->utcOffsetMinutes = 480;
    }

    PlayerData* profile = nullptr;
};

// Four quality 5 items (two entries each), one per slot type, worn.
void WearFour(World& w) {
    std::vector<EquipMentPtr> worn;
    for (int type = 1; type <= 4; ++type)
        for (const weaponTable& kind : w.tables->WeaponTables)
            if (kind.type == type) {
                worn.push_back(std::make_shared<EquipMent>("bench" + std::to_string(type), kind, 5, 10));
                break;
            }
    w.profile->Setequipment_Equiped(worn);
    w.profile->AddBuff(10, 3);  // a swordAtk buff, as in a stage
}

template <float (*Getter)()>
void BM_GetterFourWorn(benchmark::State& state) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    WearFour(w);
    for (auto _ : state) benchmark::DoNotOptimize(Getter());
    state.counters["value"] = Getter();
}
// The deepest getter (Getatk, GetatkPer twice, GetswordAtkPer and its own key: five sums) and a single-sum one.
BENCHMARK_TEMPLATE(BM_GetterFourWorn, &GetAttribute::GetswordAtk);
BENCHMARK_TEMPLATE(BM_GetterFourWorn, &GetAttribute::GetHp);

void BM_WornTotalFourWorn(benchmark::State& state) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    WearFour(w);
    const int atk = w.tables->AttributeDics.at("atk").id;
    for (auto _ : state) benchmark::DoNotOptimize(w.profile->GetAttr(atk));
}
BENCHMARK(BM_WornTotalFourWorn);

// Wearing one item with 500 in the bag: remove, sort and store the bag, append, sort and store the worn
// list. Taking it off again is outside the timing.
void BM_WearWith500InBag(benchmark::State& state) {
    World w;
    if (!w.ready()) return state.SkipWithError("tables did not load");
    w.engine.random().InitState(17);
    std::vector<EquipMentPtr> bag;
    for (int i = 0; i < 501; ++i) {
        const weaponTable& kind = w.tables->WeaponTables[static_cast<size_t>(i) % w.tables->WeaponTables.size()];
        bag.push_back(std::make_shared<EquipMent>(w.profile->NewEquipId(), kind, 1 + i % 5, 1 + i % 30));
    }
    PlayerData::SortInventory(bag);
    w.profile->SetEquipment_Has(bag);
    const EquipMentPtr item = bag[250];
    for (auto _ : state) {
        item->AppareEquip();
        state.PauseTiming();
        item->UnfixEquip();
        state.ResumeTiming();
    }
    state.counters["bag"] = static_cast<double>(w.profile->Equipment_Has().size() - 1);
    const auto stored = platform::Prefs::Get().Find(PlayerData::kSavedDataKey);
    state.counters["save_bytes"] = stored ? static_cast<double>(stored->size()) : 0.0;
}
BENCHMARK(BM_WearWith500InBag)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

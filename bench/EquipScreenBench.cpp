// The equipment page with a 500-item bag: one frame scrolling the bag a screen's height, beside an idle
// frame of the same page; and one merge pass with 500 items in the bag (three out, one in, one stored
// change) beside storing the same save text raw.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AssetSetup.h"
#include "app/RewardPanels.h"
#include "bench/ShippedTables.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Application.h"
#include "platform/Asset.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/Ui.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/equipment/MergeFinish.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        char tmpl[] = "/tmp/corvane-bench-equip-XXXXXX";
        path = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-equip";
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// An engine with the shipped tables in the data hub (read straight from the files), the panel models,
// a canvas and a profile whose bag holds `items` pieces (every third one of a merge group).
struct World {
    explicit World(int items) : engine(3) {
        engine.log().SetConsole(false);
        engine.log().SetConsoleShowsInfo(false);
        platform::Application::Get().SetPersistentDataPath(folder.path.string());
        RegisterShippedAssets(platform::AssetCatalogue::Get());
        ReadJson* tables = ReadJson::Instance();
        ForEachTable([&](std::string_view key, auto type) {
            using R = typename decltype(type)::type;
            tables->ListOf<R>() = ParseTable<R>(key, bench::ShippedTableText(key));
        });
        for (const Attribute& a : tables->Attributes) tables->AttributeDics.emplace(TextOf(a.attrName), a);
        profile = PlayerData::Instance();
        std::vector<EquipMentPtr> bag;
        for (int i = 0; i < items; ++i)
            bag.push_back(std::make_shared<EquipMent>(std::to_string(1000000 + i), tables->WeaponTables[size_t(i % 20)], 1 + i % 4,
                                                      1 + i % 3));
        PlayerData::SortInventory(bag);
        profile->SetEquipment_Has(bag);
        canvas = platform::GameObject::Create<platform::RectTransform>("Canvas");
        canvas->AddComponent<platform::Canvas>();
    }
    Folder folder;  // outlives the engine
    platform::Engine engine;
    PlayerData* profile = nullptr;
    platform::GameObject* canvas = nullptr;
};

EquipFramePanel* ShowPage(World& w) {
    auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>("UIPanel/EquipPanel");
    platform::GameObject* page = model->Instantiate(w.canvas->transform());
    platform::RectTransform::Of(page)->Stretch();
    w.engine.Step(10);
    return page->GetComponent<EquipFramePanel>();
}

// One frame in which the player drags the bag a whole view height, back and forth end to end.
void BM_EquipBagScrollOneScreenPerFrame500(benchmark::State& state) {
    World w(500);
    EquipFramePanel* page = ShowPage(w);
    InfinityGridLayoutGroup* grid = page->infinityGridLayoutGroup.Get();
    auto* scroll = grid->transform()->parent()->parent()->gameObject()->GetComponent<platform::ScrollRect>();
    const float screen = platform::RectTransform::Of(scroll->gameObject())->rect().height;
    float direction = 1;
    const long fillsBefore = grid->fills();
    for (auto _ : state) {
        const float before = scroll->verticalNormalizedPosition();
        scroll->ScrollFromUser({0, screen * direction});
        w.engine.Step(1);
        if (scroll->verticalNormalizedPosition() == before) direction = -direction;  // an end: turn round
    }
    state.counters["cells"] = double(grid->Children().size());
    state.counters["fills_per_frame"] = double(grid->fills() - fillsBefore) / double(state.iterations());
}
BENCHMARK(BM_EquipBagScrollOneScreenPerFrame500)->Unit(benchmark::kMicrosecond);

// The same page, a frame without scrolling: what the engine and the page cost anyway.
void BM_EquipBagIdleFrame500(benchmark::State& state) {
    World w(500);
    ShowPage(w);
    for (auto _ : state) w.engine.Step(1);
}
BENCHMARK(BM_EquipBagIdleFrame500)->Unit(benchmark::kMicrosecond);

// One merge pass with 500 items in the bag: find a group, make the new item, take three out, store once.
void BM_MergeOnePass500(benchmark::State& state) {
    World w(500);
    EquipFramePanel* page = ShowPage(w);
    MergeFinish* merge = page->_MergeFinish.Get();
    const std::vector<EquipMentPtr> start = w.profile->Equipment_Has();
    for (auto _ : state) {
        state.PauseTiming();
        if (w.profile->Equipment_Has().size() < 480) w.profile->ChangeTogether([&] { w.profile->SetEquipment_Has(start); });
        state.ResumeTiming();
        if (!merge->MergeOnce()) state.SkipWithError("nothing to merge");
    }
    state.counters["text_bytes"] = double(platform::Prefs::Get().GetString(PlayerData::kSavedDataKey).size());
}
BENCHMARK(BM_MergeOnePass500)->Unit(benchmark::kMicrosecond);

// The same save text stored raw: the durable store alone, the text already written.
void BM_MergeBaselineStoreRaw500(benchmark::State& state) {
    World w(500);
    w.profile->SavaDataByWxStorage();
    const std::string text = platform::Prefs::Get().GetString(PlayerData::kSavedDataKey);
    auto& prefs = platform::Prefs::Get();
    for (auto _ : state)
        if (!prefs.SetString(PlayerData::kSavedDataKey, text)) state.SkipWithError("store failed");
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_MergeBaselineStoreRaw500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

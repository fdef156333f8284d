// The equipment page with a 500-item bag in a real window (the process's own Xvfb with Mesa's software
// GL): frames per second while the player drags the bag a screen's height every frame, end to end and
// back, every frame drawn and presented; and the same page standing still, for comparison.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "bench/ShippedTables.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Application.h"
#include "platform/Asset.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/VirtualDisplay.h"
#include "platform/ui/Ui.h"
#include "profile/PlayerData.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A window, the shipped tables and quality frames in the data hub, and the equipment page over a bag
// of 500 pieces of every quality.
struct BagWindow {
    // The engine's log is silenced and the data folder pointed at a private one here, before Open
    // stores a bag through PlayerData, so the benchmark's saves land in a folder of its own.
    BagWindow() : engine(5) {
        // mkdtemp replaces the X's in place, so the template has to be a writable array. If it
        // fails, a fixed folder under the temp directory is used, which create_directories then
        // makes.
        char tmpl[] = "/tmp/corvane-bench-bagwin-XXXXXX";
        folder = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-bagwin";
        fs::create_directories(folder);
        engine.log().SetConsole(false);
        engine.log().SetConsoleShowsInfo(false);
        platform::Application::Get().SetPersistentDataPath(folder.string());
    }
    ~BagWindow() {
        // The window was built on the engine, so it is closed first. The error_code form of
        // remove_all reports a failed removal through ec instead of throwing out of a destructor.
        window.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Returns false with the reason for the skip message in *why. The order matters: the tables
    // must be parsed before the bag picks its weapon kinds, and the bag stored before the page is
    // built over it.
    bool Open(std::string* why) {
        if (!platform::sdl::VirtualDisplay::Get().available()) {
            *why = platform::sdl::VirtualDisplay::Get().why();
            return false;
        }
        window = std::make_unique<platform::sdl::GameWindow>(engine);
        platform::sdl::WindowOptions o;
        // With either of these on, the loop could be held to a set rate, and the fps counter would
        // show that rate instead of the cost of a frame.
        o.vsync = false;
        o.pace = false;
        if (!window->Open(o, why)) return false;
        auto& catalogue = platform::AssetCatalogue::Get();
        RegisterShippedAssets(catalogue);
        ReadJson* tables = ReadJson::Instance();
        // The tag passed for each table carries its row type, and ListOf picks the matching list.
        // Parsing runs straight through here, with no engine frames to wait for.
        ForEachTable([&](std::string_view key, auto type) {
            using R = typename decltype(type)::type;
            tables->ListOf<R>() = ParseTable<R>(key, bench::ShippedTableText(key));
        });
        for (const Attribute& a : tables->Attributes) tables->AttributeDics.emplace(TextOf(a.attrName), a);
        tables->qualityImage = LoadQualityImages(catalogue);
        std::vector<EquipMentPtr> bag;
        // Ids run from 3000000 to 3000499, so none repeats. Piece 27 is kind 7, quality 3, last
        // argument 1. The mix repeats every 60 pieces, and the first 20 weapon rows must exist.
        for (int i = 0; i < 500; ++i)
            bag.push_back(std::make_shared<EquipMent>(std::to_string(3000000 + i), tables->WeaponTables[size_t(i % 20)],
                                                      1 + i % 5, 1 + i % 3));
        PlayerData::SortInventory(bag);
        PlayerData::Instance()->SetEquipment_Has(bag);
        auto* canvas = platform::GameObject::Create<platform::RectTransform>("Canvas");
        canvas->AddComponent<platform::Canvas>();
        auto model = catalogue.LoadNow<platform::ModelAsset>("UIPanel/EquipPanel");
        if (!model) {
            *why = "no equipment page model";
            return false;
        }
        platform::GameObject* page = model->Instantiate(canvas->transform());
        platform::RectTransform::Of(page)->Stretch();
        grid = page->GetComponent<EquipFramePanel>()->infinityGridLayoutGroup.Get();
        // The scroll rect is found two parents above the grid's object, so this depends on the
        // page keeping a viewport between the two.
        scroll = grid->transform()->parent()->parent()->gameObject()->GetComponent<platform::ScrollRect>();
        for (int i = 0; i < 20; ++i) window->RunFrame();  // warm-up: uploads, glyph textures
        return true;
    }

    fs::path folder;
    platform::Engine engine;
    std::unique_ptr<platform::sdl::GameWindow> window;
    InfinityGridLayoutGroup* grid = nullptr;
    platform::ScrollRect* scroll = nullptr;
};

// Each iteration is one scroll input and one full window frame, so the iteration rate is the frame
// rate.
void BM_WindowBagScroll500(benchmark::State& state) {
    BagWindow w;
    std::string why;
    if (!w.Open(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const float screen = platform::RectTransform::Of(w.scroll->gameObject())->rect().height;
    float direction = 1;
    // Read after Open's warm-up frames, so the cells filled when the page first appeared are not
    // counted.
    const long fillsBefore = w.grid->fills();
    for (auto _ : state) {
        const float before = w.scroll->verticalNormalizedPosition();
        w.scroll->ScrollFromUser({0, screen * direction});
        w.window->RunFrame();
        // An unchanged position means the drag had nowhere to go. That frame is still counted, so
        // each turn costs one frame in which the bag stands still.
        if (w.scroll->verticalNormalizedPosition() == before) direction = -direction;  // an end: turn round
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fills_per_frame"] = double(w.grid->fills() - fillsBefore) / double(state.iterations());
    state.counters["draw_calls"] = w.window->stats().drawCalls;
    state.SetLabel(w.window->glDescription());
}
// Real time, because the default CPU time of the main thread would leave out work done by other
// threads or by the display server. The fps rate is divided by the same clock.
BENCHMARK(BM_WindowBagScroll500)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Same window, bag and warm-up as the scrolling run but no input, so the gap between the two is
// the price of scrolling.
void BM_WindowBagIdle500(benchmark::State& state) {
    BagWindow w;
    std::string why;
    if (!w.Open(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) w.window->RunFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = w.window->stats().drawCalls;
}
BENCHMARK(BM_WindowBagIdle500)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace corvane

/*
 * Builds a ready-to-use world for a benchmark by pointing saves at a fresh temporary folder,
 * registering the assets, then stepping the engine until the ReadJson component has its tables and
 * icons; the destructor removes the folder.
 */
#include "bench/BenchWorld.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetSetup.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/GameObject.h"

namespace corvane::bench {

namespace fs = std::filesystem;

BenchWorld::BenchWorld(uint32_t seed, const char* tag) : engine(seed) {
    engine.log().SetConsole(false);
    std::string tmpl = "/tmp/corvane-bench-" + std::string(tag) + "-XXXXXX";
    folder = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path() / ("corvane-bench-" + std::string(tag));
    platform::Application::Get().SetPersistentDataPath((folder / "data").string());
    RegisterShippedAssets(platform::AssetCatalogue::Get());
    platform::AssetCatalogue::Get().RegisterModel("BenchAudioPool", [] { return platform::GameObject::Create("AudioPool"); });
    platform::GameObject* go = platform::GameObject::Create("ReadJson");
    tables = go->AddComponent<ReadJson>(std::string("BenchAudioPool"), std::vector<std::shared_ptr<platform::Sprite>>{});
    // Goes on while either tables or icons are outstanding. The cap of 100000 steps ends the wait
    // if something never arrives; ready() then reports missing tables, but not missing icons.
    for (int i = 0; i < 100000 && (tables->tablesLoaded() < int(kTableCount) || tables->iconsArrived() < tables->iconsNeeded()); ++i)
        engine.Step();
}

BenchWorld::~BenchWorld() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

bool BenchWorld::ready() const { return tables->tablesLoaded() == int(kTableCount); }

}  // namespace corvane::bench

// Storing the save record with a 500-item bag: the save text written and put in the durable store under
// "savedData" (and through the profile's own call), beside the same bytes written raw to a file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ShippedTables.h"
#include "data/ReadJson.h"
#include "data/TableParser.h"
#include "platform/Application.h"
#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "profile/PlayerData.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

template <class R>
std::vector<R> Shipped() {
    return bench::ShippedRows<R>();
}

// A bag of `items` pieces made of the shipped rows, as a long-time player's save would hold.
SaveData BagOf(int items) {
    const auto kinds = Shipped<weaponTable>();
    const auto attrs = Shipped<Attribute>();
    const auto icons = Shipped<icon>();
    const auto qualities = Shipped<weaponQuality>();
    const auto levels = Shipped<weaponLv>();
    SaveData d = SaveData::DefaultRecord();
    d.OpenId = "A1B2C3D4E5";
    d.PId = "100245";
    d.Box_GK.resize(3);
    for (int i = 0; i < items; ++i) {
        auto e = std::make_shared<EquipMent>();
        e->EquipId = std::to_string(133900000000000000LL + 7919LL * i) + std::to_string(i % 1000);
        e->_weaponTable = kinds[size_t(i) % kinds.size()];
        e->_attribute = attrs[size_t(i) % attrs.size()];
        e->_icon = icons[size_t(i) % icons.size()];
        e->_weaponQuality = qualities[size_t(i) % qualities.size()];
        e->_weaponLv = levels[size_t(i) % levels.size()];
        e->Socer = 100.25 + i;
        e->qualityInt = 1 + i % 5;
        d.Equipment_Has.push_back(std::move(e));
    }
    return d;
}

struct Folder {
    Folder() {
        char tmpl[] = "/tmp/corvane-bench-save-XXXXXX";
        path = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path() / "corvane-bench-save";
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// What a profile change costs: SaveJson write + durable store of "savedData".
void BM_SaveWriteAndStore500(benchmark::State& state) {
    Folder folder;
    platform::Engine engine(1);
    engine.log().SetConsole(false);
    platform::Application::Get().SetPersistentDataPath(folder.path.string());
    const SaveData d = BagOf(500);
    auto& prefs = platform::Prefs::Get();
    std::string text;
    for (auto _ : state) {
        SaveJson::Write(d, text);
        if (!prefs.SetString("savedData", text)) state.SkipWithError("store failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveWriteAndStore500)->Unit(benchmark::kMicrosecond);

// The same through the profile's own device save (live record in ReadJson, log line included).
void BM_SavaDataByWxStorage500(benchmark::State& state) {
    Folder folder;
    platform::Engine engine(1);
    engine.log().SetConsole(false);
    platform::Application::Get().SetPersistentDataPath(folder.path.string());
    ReadJson::Instance()->savaData = BagOf(500);
    PlayerData* profile = PlayerData::Instance();
    for (auto _ : state) profile->SavaDataByWxStorage();
    state.counters["text_bytes"] = static_cast<double>(platform::Prefs::Get().GetString("savedData").size());
}
BENCHMARK(BM_SavaDataByWxStorage500)->Unit(benchmark::kMicrosecond);

// The store alone, with the text already written.
void BM_StoreOnly500(benchmark::State& state) {
    Folder folder;
    platform::Engine engine(1);
    engine.log().SetConsole(false);
    platform::Application::Get().SetPersistentDataPath(folder.path.string());
    const std::string text = SaveJson::Write(BagOf(500));
    auto& prefs = platform::Prefs::Get();
    for (auto _ : state)
        if (!prefs.SetString("savedData", text)) state.SkipWithError("store failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StoreOnly500)->Unit(benchmark::kMicrosecond);

// The same bytes written raw to a file: open, write, close (no flush to the disk).
void BM_RawFileWrite500(benchmark::State& state) {
    Folder folder;
    const std::string text = SaveJson::Write(BagOf(500));
    const std::string file = (folder.path / "save.json").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) state.SkipWithError("write failed");
        if (f) std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RawFileWrite500)->Unit(benchmark::kMicrosecond);

// Raw bytes with the store's durability: temporary file, fsync, rename over the old one, fsync of the
// folder (so the rename itself is on the disk, as the store does).
void BM_RawFileWriteFsyncRename500(benchmark::State& state) {
    Folder folder;
    const std::string text = SaveJson::Write(BagOf(500));
    const std::string file = (folder.path / "save.json").string();
    const std::string tmp = file + ".tmp";
    for (auto _ : state) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && std::rename(tmp.c_str(), file.c_str()) == 0;
        const int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
        ok = ok && dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
        if (!ok) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RawFileWriteFsyncRename500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

// The cost of durability: storing a save-sized value (~150 KB, a bag of 500 items) through Prefs (temp
// file, fsync, rename, folder fsync) beside writing the same bytes to a file directly, with and without
// fsync. The folder is CORVANE_BENCH_DIR if set, else a fresh one under /tmp.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/Engine.h"
#include "platform/Prefs.h"

using namespace corvane::platform;

namespace {

// Roughly what the save text of a profile with 500 items in its bag looks like.
std::string SaveLikeText() {
    std::string s = R"({"OpenId":"Q7W3E9R1T5","PId":"100234","PlayerName":"\u73A9\u5BB6","Equipment_Has":[)";
    for (int i = 0; i < 500; ++i) {
        if (i) s += ',';
        s += R"({"GetEnhance":3,"Attr":[12,40],"GetEquipId":"1339123456789012345)" + std::to_string(i) +
             R"(","EquipId":"1339123456789012345)" + std::to_string(i) +
             R"(","_weaponTable":{"id":1001,"name":"\u5251","show":7},"_attribute":{"id":7,"attrName":"atk",)"
             R"("text":"\u653B\u51FB","per":"","coe":1.5},"_weaponLv":{"lv":3,"coe":1.2,"coeIsPer":0.5},)"
             R"("isEquip":false,"Socer":123.45,"qualityInt":3})";
    }
    s += R"(],"CoinNum":1200,"LV":7})";
    return s;
}

struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        if (const char* d = std::getenv("CORVANE_BENCH_DIR"); d && *d) {
            path = std::filesystem::path(d) / "prefs-bench";
            std::filesystem::create_directories(path);
        } else {
            char tmpl[] = "/tmp/corvane-prefs-bench-XXXXXX";
            path = mkdtemp(tmpl);
        }
    }
    ~BenchDir() { std::filesystem::remove_all(path); }
};

const std::string& Value() {
    static const std::string v = SaveLikeText();
    return v;
}

void BM_PrefsSetString(benchmark::State& state) {
    BenchDir dir;
    Engine engine;
    engine.log().SetConsole(false);
    Prefs& prefs = engine.System<Prefs>();
    prefs.Open((dir.path / Prefs::kFileName).string());
    prefs.SetString("OpenId", "Q7W3E9R1T5");
    prefs.SetString("hasAgreeInfo", "sure");
    const std::string& v = Value();
    for (auto _ : state) {
        if (!prefs.SetString("savedData", v)) state.SkipWithError("prefs write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.size()));
    state.counters["value_bytes"] = double(v.size());
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMicrosecond);

void RawWrite(benchmark::State& state, bool sync) {
    BenchDir dir;
    const std::string file = (dir.path / "raw.dat").string();
    const std::string& v = Value();
    for (auto _ : state) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, v.data(), v.size()) != ssize_t(v.size()) || (sync && ::fsync(fd) != 0))
            state.SkipWithError("raw write failed");
        if (fd >= 0) ::close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.size()));
}
void BM_RawWrite(benchmark::State& state) { RawWrite(state, false); }
void BM_RawWriteFsync(benchmark::State& state) { RawWrite(state, true); }
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawWriteFsync)->Unit(benchmark::kMicrosecond);

// The in-memory part of a Prefs write: laying out and checksumming the file's bytes.
void BM_PrefsEncode(benchmark::State& state) {
    const std::map<std::string, std::string> entries = {
        {"OpenId", "Q7W3E9R1T5"}, {"hasAgreeInfo", "sure"}, {"savedData", Value()}};
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::Encode(entries));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Value().size()));
}
BENCHMARK(BM_PrefsEncode)->Unit(benchmark::kMicrosecond);

}  // namespace

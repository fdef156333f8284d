// Writing the save record: a bag of 500 items through the save writer, beside copying the same bytes raw.
#include <benchmark/benchmark.h>

#include <string>

#include "profile/SaveData.h"
#include "profile/SaveJson.h"

namespace corvane {
namespace {

// Times the save text being written, copied and read back, on a record whose items depend only on
// their index, so runs are comparable. The write and copy loops keep one output string across
// iterations, while the read loop builds a new record each time. Throughput is in bytes of the
// save text in all three, so their rates can be set side by side.
SaveData BigSave(int items) {
    SaveData d = SaveData::DefaultRecord();
    d.OpenId = "tap_0123456789";
    d.PId = "100245";
    d.Box_GK.resize(3);
    for (int i = 0; i < items; ++i) {
        auto e = std::make_shared<EquipMent>();
        // Ids run from E1700000000000 to E1700000000499 for 500 items, so no two match. The LL
        // suffix keeps the sum in 64 bits.
        e->EquipId = "E" + std::to_string(1700000000000LL + i);
        e->_weaponTable = weaponTable{100 + i % 20, 0, 1 + i % 4, "灵剑", "锋芒毕露，削铁如泥", 1 + i % 9,
                                      12.5f + static_cast<float>(i % 7), 2000 + i % 20};
        e->_attribute = Attribute{1 + i % 9, "swordAtk", 10.0, "飞剑攻击", 1, i % 2 ? "%" : "", 3};
        e->_icon = icon{2000 + i % 20, std::to_string(2000 + i % 20)};
        // The last field is worked out left to right, (i % 5) / 2 in whole numbers: i = 4 gives
        // quality 5, factor 2.0 and a last field of 2.
        e->_weaponQuality = weaponQuality{1 + i % 5, 1.0 + 0.25 * (i % 5), 0, i % 5 / 2};
        e->_weaponLv = weaponLv{1 + i % 30, 2 * (i % 30), 0.01f * static_cast<float>(i % 30)};
        e->Socer = 123.456 + i;
        e->qualityInt = 1 + i % 5;
        d.Equipment_Has.push_back(std::move(e));
    }
    return d;
}

void BM_SaveJsonWrite500(benchmark::State& state) {
    const SaveData d = BigSave(500);
    std::string out;
    for (auto _ : state) {
        SaveJson::Write(d, out);
        benchmark::DoNotOptimize(out.data());
        // With the buffer's address exposed just above, this makes the compiler treat the written
        // bytes as observed, so the stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
    state.counters["text_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SaveJsonWrite500);

// The floor: the finished text copied into a reused string.
void BM_SaveRawCopy500(benchmark::State& state) {
    const std::string text = SaveJson::Write(BigSave(500));
    std::string out;
    for (auto _ : state) {
        out.assign(text);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveRawCopy500);

void BM_SaveJsonRead500(benchmark::State& state) {
    const std::string text = SaveJson::Write(BigSave(500));
    for (auto _ : state) {
        // Declared inside the loop, so freeing the record is timed along with reading it.
        SaveData d = SaveJson::Read(text);
        benchmark::DoNotOptimize(d.Equipment_Has.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SaveJsonRead500);

}  // namespace
}  // namespace corvane

// One bot run of stage 1, headless, from the first scene through the stage and back home: the whole
// game as the bot plays it. The figure `sim_per_real` is simulated stage seconds per real second of
// the whole run (boot, screens and stage included).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/bot/BotRun.h"

namespace corvane {
namespace {

void BM_BotRunStage1(benchmark::State& state) {
    double sim = 0, real = 0, frames = 0;
    for (auto _ : state) {
        char tmpl[] = "/tmp/corvane-botbench-XXXXXX";
        const std::string folder = mkdtemp(tmpl) ? tmpl : "/tmp/corvane-botbench";
        bot::BotOptions o;
        o.stage = 1;
        bot::BotRun run(o, 1, folder, nullptr);
        const bot::BotSummary s = run.Play();
        sim += s.simSeconds;
        real += s.realSeconds;
        frames += run.simSecondsTotal() / bot::BotRun::kFrameSeconds;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    state.counters["sim_per_real"] = real > 0 ? sim / real : 0;
    state.counters["frames_per_real_s"] = real > 0 ? frames / real : 0;
}
BENCHMARK(BM_BotRunStage1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace corvane

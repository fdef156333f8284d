// One run of the game played headless from its first scene to the home scene after a stage: in a fresh
// engine, on the given data folder, either decided by the bot (and optionally recorded) or played back
// from a recorded tape. The process-wide parts (the bus, the ad manager) start clean for every run.
#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "app/bot/BotOptions.h"
#include "app/bot/BotSummary.h"
#include "app/bot/InputTape.h"

namespace corvane::bot {

class BotRun {
public:
    static constexpr float kFrameSeconds = 0.02f;     // one fixed step per frame

    // `progress` gets the per-boss lines (may be null).
    BotRun(const BotOptions& options, uint32_t seed, std::string dataDir, std::ostream* progress);

    // Plays with the bot's decisions; with `record` set, the tape is filled.
    BotSummary Play(InputTape* record = nullptr);
    // Plays the tape back; `error` is set (and nothing played) when its tables differ from ours.
    std::optional<BotSummary> Replay(const InputTape& tape, std::string& error);

    // Figures of the last run for the benchmark.
    double simSecondsTotal() const { return simTotal_; }

private:
    BotSummary Run(const InputTape* replay, InputTape* record);

    BotOptions options_;
    uint32_t seed_;
    std::string dataDir_;
    std::ostream* progress_;
    double simTotal_ = 0;
};

}  // namespace corvane::bot

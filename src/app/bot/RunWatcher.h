// Watches one run from outside the frame loop, the way a spectator reads the screen: when the stage
// starts, each boss that falls (one progress line each), the revives, pickups and three-choice
// screens, and the figures at the settlement. The bot and a replay share it, so both end with the same summary.
#pragma once
#include <ostream>

#include "app/bot/BotSummary.h"

namespace corvane::bot {

class RunWatcher {
public:
    RunWatcher(int stage, uint32_t seed, std::ostream* progress);
    ~RunWatcher();
    RunWatcher(const RunWatcher&) = delete;
    RunWatcher& operator=(const RunWatcher&) = delete;

    // After every frame.
    void Observe();

    bool stageStarted() const { return started_; }
    bool settled() const { return settled_; }
    // Back on the home scene after the settlement: the run is over.
    bool finished() const { return finished_; }
    double stageSeconds() const;
    // The summary so far (complete once settled).
    const BotSummary& summary() const { return summary_; }
    BotSummary& summary() { return summary_; }

private:
    void Capture();
    std::ostream* progress_;
    BotSummary summary_;
    bool started_ = false, settled_ = false, finished_ = false;
    double startTime_ = 0, settleTime_ = 0;
    int bossesSeen_ = 0;
    bool offerShown_ = false;
    char key_ = 0;  // identity of the bus listeners
};

}  // namespace corvane::bot

// What a bot run is asked to do: the command line of `corvane --headless --bot` and of a replay.
#pragma once
#include <cstdint>
#include <string>

namespace corvane::bot {

struct BotOptions {
    int stage = 1;             // the stage to play; a newer profile has it unlocked first (test set-up)
    uint32_t seed = 1;         // run k of --runs uses seed + k
    int runs = 1;
    int revives = 0;           // rewarded-video revives the bot takes per run
    bool json = false;         // the summary as one JSON object per run
    bool steer = true;         // false: the avatar is never dragged (the comparison baseline)
    std::string dataDir;       // the profile's folder; empty: a new folder for this command
    std::string gear = "none"; // "expected": the profile wears what a player has on reaching the stage
    std::string recordFile;    // write a replay of the (single) run
    std::string replayFile;    // play a recorded run again instead of deciding
    float maxStageSeconds = 1800;  // game time after which a stage still running counts as lost
    float maxSecondsToStage = 120; // game time to reach the stage, network waits aside; past it: not played
    bool presentsFrames = false;   // do the work a shown frame needs (labels, effects) though nothing is drawn
};

}  // namespace corvane::bot

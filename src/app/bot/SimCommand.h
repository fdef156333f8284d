// `corvane sim --stages A-B --seeds K [--gear none|expected] [--jobs J] [--out DIR] [--revives N]`:
// the balance simulator. Runs the bot once per stage and seed, each run in a process of its own
// (this program with --bot --json), J at a time, with a progress line per finished run; then writes
// DIR/results.csv (one row per run) and DIR/report.html (a table and SVG charts per stage: win rate
// with its 95 % interval, median stage time, bosses reached, coins and experience).
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/BotSummary.h"

namespace corvane::bot {

struct SimOptions {
    int firstStage = 1, lastStage = 0;  // 0: the last row of the level table
    int seeds = 50;
    int jobs = 0;  // 0: the number of cores
    int revives = 0;
    std::string gear = "none";
    std::string outDir = "sim-out";
    std::string program;  // the bot program to start (default: this one)
};

struct SimRun {
    int stage = 0;
    uint32_t seed = 0;
    bool ok = false;  // the run printed its summary
    BotSummary summary;
    std::string error;
};

// Also reads how many stages the level table of the assets folder holds (an unreadable table is an error).
bool ParseSimArgs(int argc, char** argv, SimOptions& options, std::string& error);
// Plays every run and returns them in stage and seed order.
std::vector<SimRun> RunSimulation(const SimOptions& options, std::ostream& progress);
std::string ResultsCsv(const std::vector<SimRun>& runs);
std::string ReportHtml(const SimOptions& options, const std::vector<SimRun>& runs);
// The Wilson score interval of `wins` out of `n` at 95 %.
void WilsonInterval(int wins, int n, double& low, double& high);
int RunSimMain(int argc, char** argv);

}  // namespace corvane::bot

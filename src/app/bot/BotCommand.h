// `corvane --headless --bot ...` and `corvane --replay FILE`: parses the options, plays the runs on
// one profile folder and prints a progress line per boss and a summary per run.
#pragma once
#include <ostream>
#include <string>

#include "app/bot/BotOptions.h"

namespace corvane::bot {

// True when the command line asks for the bot or a replay.
bool WantsBot(int argc, char** argv);
// Fills `options` from the command line; false with `error` naming the bad argument.
bool ParseBotArgs(int argc, char** argv, BotOptions& options, std::string& error);
// The exit code when a run could not reach its stage (1: another failure, 2: a usage error).
constexpr int kNotPlayedExit = 3;
// Runs the command; the exit code (0 when every run played its stage).
int RunBot(const BotOptions& options, std::ostream& out, std::ostream& err);
int RunBotMain(int argc, char** argv);

}  // namespace corvane::bot

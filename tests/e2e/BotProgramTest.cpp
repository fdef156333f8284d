// The bot through the real program's command line: a recorded run on a data folder, its replay, and the
// plain headless boot reading the profile the run left there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "data/ReadJsonTestKit.h"

namespace {

// Runs the program with the arguments; stdout into `out`. Returns the exit status.
int Program(const std::string& args, std::string& out) {
    const std::string command = std::string("'") + CORVANE_PROGRAM + "' " + args + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    return pclose(p);
}

std::string WithoutRealTime(std::string json) {
    return std::regex_replace(json, std::regex("\"(stage_)?real_seconds\":[0-9.]+"), "\"$1real_seconds\":_");
}

TEST(BotProgram, RecordReplayAndTheStoredProfileThroughTheCommandLine) {
    const std::filesystem::path dir = corvane::testkit::ReadJsonWorld::NewFolder();
    const std::string data = (dir / "profile").string(), tape = (dir / "run.replay").string();
    std::string played, replayed, boot;
    ASSERT_EQ(Program("--headless --bot --stage 1 --seed 2 --json --data '" + data + "' --record '" + tape + "'", played), 0);
    ASSERT_EQ(played.rfind("{\"result\":", 0), 0u) << played;
    ASSERT_EQ(std::count(played.begin(), played.end(), '\n'), 1) << "one JSON object on one line";

    ASSERT_EQ(Program("--replay '" + tape + "' --json", replayed), 0);
    EXPECT_EQ(WithoutRealTime(replayed), WithoutRealTime(played));

    ASSERT_EQ(Program("--headless --data '" + data + "'", boot), 0);
    EXPECT_NE(boot.find("profile (stored, " + data), std::string::npos) << boot;
    if (played.find("\"result\":\"win\"") != std::string::npos) {
        EXPECT_NE(boot.find("stage 2 unlocked"), std::string::npos) << boot;
    }
    // The run's coins are in the stored profile.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(played, m, std::regex("\"coins\":([0-9]+)")));
    EXPECT_NE(boot.find("coins " + m[1].str() + ","), std::string::npos) << boot;

    std::string refused;
    std::ofstream(tape, std::ios::trunc) << "corvane-replay 1\ntables 0000000000000000\ndt 0.02 10\n";
    EXPECT_NE(Program("--replay '" + tape + "'", refused), 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

// The balance simulator on a tiny set: two stages, three seeds, two jobs, each run a process of the
// real program; the CSV has a row per run and the report an SVG per chart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/bot/SimCommand.h"
#include "data/ReadJsonTestKit.h"
#include "platform/AssetCatalogue.h"

using namespace corvane;
using namespace corvane::bot;

namespace {

// A file that cannot be opened gives an empty string and no error, so a missing output shows up in
// the caller's own checks.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SimCommand, TwoStagesThreeSeedsTwoJobsWriteTheCsvAndTheCharts) {
    const std::filesystem::path out = testkit::ReadJsonWorld::NewFolder();
    const std::string outArg = out.string();
    std::vector<std::string> args = {CORVANE_PROGRAM, "sim", "--stages", "1-2", "--seeds", "3", "--jobs", "2", "--out", outArg};
    std::string command;
    // The quotes keep a path with spaces in one piece for the shell; an argument must not hold a
    // single quote itself.
    for (const auto& a : args) command += "'" + a + "' ";
    // The shell opens terminal.txt before the program starts, so the output folder must exist by
    // then. Both output streams land in that file, which is read again further down.
    const int rc = std::system((command + "> " + outArg + "/terminal.txt 2>&1").c_str());
    EXPECT_EQ(rc, 0) << Slurp(out / "terminal.txt");

    const std::string csv = Slurp(out / "results.csv");
    std::istringstream lines(csv);
    std::string header, line;
    // The header is taken off first, so the loop below counts run rows only.
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("stage,seed,result,sim_seconds,real_seconds,bosses", 0), 0u) << header;
    // The commas around a name keep it from matching inside a longer one. share_orb has none after
    // it, so it may stand last in the header.
    for (const char* column : {",levels,", ",stage_real_seconds,", ",login,", ",offers,", ",hits_taken,", ",min_hp,",
                               ",time_to_first_boss,", ",share_sword,", ",share_orb"})
        EXPECT_NE(header.find(column), std::string::npos) << column;
    int rows = 0, stage1 = 0, stage2 = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // The comparison adds 0 or 1. The comma belongs to the match: a row of stage 10 starts
        // with "10," and would not count as stage 1.
        stage1 += line.rfind("1,", 0) == 0;
        stage2 += line.rfind("2,", 0) == 0;
        // A run that failed or never reached its stage has neither word, so all six runs must have
        // been fought to an end.
        EXPECT_TRUE(line.find(",win,") != std::string::npos || line.find(",lose,") != std::string::npos) << line;
    }
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(stage1, 3);
    EXPECT_EQ(stage2, 3);

    const std::string html = Slurp(out / "report.html");
    size_t svgs = 0;
    // Each search starts one character past the last hit, so every tag is counted once.
    for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++svgs;
    EXPECT_EQ(svgs, 7u) << "win rate, lowest health, family shares, time, bosses, coins, experience";
    EXPECT_NE(html.find("Win rate per stage"), std::string::npos);
    EXPECT_NE(html.find("Lowest health of won runs"), std::string::npos);
    EXPECT_NE(html.find("Share of the damage per family"), std::string::npos);
    EXPECT_NE(html.find("Pacing goals"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    const std::string terminal = Slurp(out / "terminal.txt");
    EXPECT_NE(terminal.find("[6/6]"), std::string::npos) << terminal;
    // The figures per stage and the goals, on the terminal too.
    EXPECT_NE(terminal.find("stage  runs  not played  win rate"), std::string::npos) << terminal;
    // Matched from the colon on, because the verdict before it depends on how three real runs
    // went. Stage 20 was not simulated at all, so its "not measured" can be matched whole.
    EXPECT_NE(terminal.find(": stage 1 won at least 95 %"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("not measured: stage 20 won less than 5 %"), std::string::npos) << terminal;
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
}

TEST(SimCommand, IntervalsAndArguments) {
    double lo = 0, hi = 0;
    // The figures fit a 95 % Wilson interval with z = 1.96: for 50 of 50 the lower end is 50 / (50
    // + 3.84) = 0.929, and for 0 of 50 the upper end is 3.84 / 53.84 = 0.071.
    WilsonInterval(50, 50, lo, hi);
    EXPECT_NEAR(lo, 0.929, 0.001);
    EXPECT_DOUBLE_EQ(hi, 1.0);
    WilsonInterval(0, 50, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_NEAR(hi, 0.071, 0.001);
    WilsonInterval(25, 50, lo, hi);
    EXPECT_NEAR(lo, 0.366, 0.001);
    EXPECT_NEAR(hi, 0.634, 0.001);

    // Arguments after the program and command names, with the exact message each must give.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--stages", "3-1"}, "--stages: '3-1' is not a range A-B of stages 1 to 20"},
        {{"--stages", "0-2"}, "--stages: '0-2' is not a range A-B of stages 1 to 20"},
        {{"--seeds", "x"}, "--seeds: 'x' is not a positive number"},
        {{"--gear", "gold"}, "--gear: 'gold' is neither none nor expected"},
        {{"--jobs"}, "'--jobs' needs a value"},
    };
    for (const auto& [args, why] : bad) {
        std::vector<char*> argv{const_cast<char*>("corvane"), const_cast<char*>("sim")};
        // The pointers lead into the strings of `bad`, which outlive the call.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        SimOptions o;
        std::string error;
        EXPECT_FALSE(ParseSimArgs(int(argv.size()), argv.data(), o, error));
        EXPECT_EQ(error, why);
    }
    SimOptions o;
    std::vector<std::string> good = {"corvane", "sim", "--stages", "4", "--seeds", "7", "--gear", "expected"};
    std::vector<char*> argv;
    for (auto& a : good) argv.push_back(a.data());
    std::string error;
    ASSERT_TRUE(ParseSimArgs(int(argv.size()), argv.data(), o, error)) << error;
    // A lone number is a range of one stage.
    EXPECT_EQ(o.firstStage, 4);
    EXPECT_EQ(o.lastStage, 4);
    EXPECT_EQ(o.seeds, 7);
    EXPECT_EQ(o.gear, "expected");

    // Without --stages every stage of the shipped level table; beyond its last row is refused.
    SimOptions all;
    std::vector<std::string> plain = {"corvane", "sim"};
    std::vector<char*> plainArgv;
    for (auto& a : plain) plainArgv.push_back(a.data());
    ASSERT_TRUE(ParseSimArgs(int(plainArgv.size()), plainArgv.data(), all, error)) << error;
    EXPECT_EQ(all.firstStage, 1);
    EXPECT_EQ(all.lastStage, 20);
}

// The stage count comes from the level table of the assets folder, not from the program.
TEST(SimCommand, StageRangeFollowsTheLevelTable) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("corvane-sim-levels-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "tables");
    nlohmann::json shipped;
    std::ifstream(std::string(CORVANE_SOURCE_DIR) + "/assets/tables/level.json") >> shipped;
    // Fatal, because erasing from the fourth row on needs at least three rows.
    ASSERT_TRUE(shipped.is_array() && shipped.size() >= 3);
    shipped.erase(shipped.begin() + 3, shipped.end());
    // The temporary stream closes at the end of this statement, so the table is complete on disk
    // before the parser reads it.
    std::ofstream(root / "tables" / "level.json") << shipped.dump();
    // The variable holds for the whole process until the unsetenv below. The checks in between are
    // EXPECTs; a failing ASSERT there would return early and leave the folder set for later tests.
    ASSERT_EQ(setenv(platform::AssetCatalogue::kAssetsRootEnv, root.c_str(), 1), 0);
    auto parse = [](std::vector<std::string> args, SimOptions& o, std::string& error) {
        // The names go in before the pointers are taken, since inserting can move the strings.
        // `args` is a copy, so the caller's list is untouched.
        args.insert(args.begin(), {"corvane", "sim"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return ParseSimArgs(int(argv.size()), argv.data(), o, error);
    };
    SimOptions o;
    std::string error;
    EXPECT_TRUE(parse({}, o, error)) << error;
    EXPECT_EQ(o.lastStage, 3);
    SimOptions beyond;
    // With three rows left, 2-4 overshoots by one stage, though the full table would allow it.
    EXPECT_FALSE(parse({"--stages", "2-4"}, beyond, error));
    EXPECT_EQ(error, "--stages: '2-4' is not a range A-B of stages 1 to 3");
    // The next parse must fail on the missing file, which also shows that the table is read anew
    // on each call and not kept from the earlier ones.
    std::filesystem::remove(root / "tables" / "level.json");
    SimOptions none;
    EXPECT_FALSE(parse({}, none, error));
    EXPECT_NE(error.find("level.json"), std::string::npos) << error;
    unsetenv(platform::AssetCatalogue::kAssetsRootEnv);
    std::filesystem::remove_all(root);
}

}  // namespace

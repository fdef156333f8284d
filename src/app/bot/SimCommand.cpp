/*
 * Turns a range of stages and a number of seeds into a list of runs, plays them in child processes
 * and reports on the results. Options are checked first, then a single poll loop starts children
 * up to the job limit, gathers what each prints and reads its summary when the output ends.
 * Results go into slots fixed beforehand, so the order in which children finish does not matter.
 * The finished list then feeds the CSV rows, the per-stage figures, the HTML report and the pacing
 * goals.
 */
#include "app/bot/SimCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/bot/PacingGoals.h"
#include "app/bot/StageFigures.h"
#include "app/bot/SvgChart.h"
#include "data/TableParser.h"
#include "platform/AssetCatalogue.h"
#include "platform/WholeFile.h"

// Handed to posix_spawn so that each child runs with this process's environment.
extern char** environ;

namespace corvane::bot {

namespace {

// Accepts "A-B" or a single number: "3-5" gives 3 and 5, "4" gives 4 and 4. A missing end ("3-"),
// trailing text ("3-5x"), a reversed range or a stage outside 1 to stageCount fails, and a and b
// are written only on success.
bool ParseRange(const std::string& text, int stageCount, int& a, int& b) {
    int x = 0, y = 0;
    char dash = 0;
    std::istringstream in(text);
    if (!(in >> x)) return false;
    if (in >> dash) {
        if (dash != '-' || !(in >> y)) return false;
    } else {
        y = x;
    }
    // After a single number the stream has already failed at the dash, so this read fails too and
    // the number passes; after a full range it catches leftover text.
    std::string rest;
    if (in >> rest) return false;
    if (x < 1 || y > stageCount || x > y) return false;
    a = x;
    b = y;
    return true;
}

// For one short number; the result is cut at 63 characters.
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Takes whole decimal numbers from 1 to max. Empty text leaves end at the start, "12x" leaves it
// on the x, and a number too large for long comes back as the largest or smallest long and fails
// the range check. Because max is an int, the cast below loses nothing.
bool ParsePositive(const std::string& text, int max, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || v < 1 || v > max) return false;
    out = int(v);
    return true;
}

// A running bot process: out is the read end of its output pipe, text what it has printed so far,
// and index its place in the list of runs.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;
    size_t index = 0;
};

}  // namespace

// With no runs nothing is known, so the interval is the whole of 0 to 1. Otherwise it stays useful
// at the extremes: 10 wins of 10 give about 0.72 to 1, not a width of zero, and 5 of 10 give about
// 0.24 to 0.76.
void WilsonInterval(int wins, int n, double& low, double& high) {
    if (n <= 0) {
        low = 0;
        high = 1;
        return;
    }
    const double z = 1.959964, p = double(wins) / n, z2 = z * z;
    const double centre = (p + z2 / (2.0 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / (1 + z2 / n);
    // Rounding can push a bound slightly past 0 or 1 when all runs are lost or won, hence the
    // clamps.
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

// Fills the options from argv, starting after the program name and the subcommand. Each argument
// takes a value, and a repeated one overrides the earlier. On failure error holds the message, and
// options read before the bad one stay changed.
bool ParseSimArgs(int argc, char** argv, SimOptions& o, std::string& error) {
    const std::string levelPath = platform::AssetCatalogue::DefaultAssetsRoot() + "/tables/level.json";
    int stageCount = 0;
    try {
        const platform::WholeFile file = platform::WholeFile::Read(levelPath);
        // Thrown so that a missing file and a table that fails to parse end in the same message
        // below.
        if (!file) throw std::runtime_error("cannot be read");
        stageCount = int(ParseTable<LevelData>("level", file.text()).size());
    } catch (const std::exception& e) {
        error = "the level table " + levelPath + ": " + e.what();
        return false;
    }
    // Done before the arguments are read, so a given --stages replaces it and without one the
    // range runs to the last stage.
    if (o.lastStage == 0) o.lastStage = stageCount;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            error = "'" + a + "' needs a value";
            return false;
        }
        const std::string v = argv[++i];
        if (a == "--stages") {
            if (!ParseRange(v, stageCount, o.firstStage, o.lastStage)) {
                error = "--stages: '" + v + "' is not a range A-B of stages 1 to " + std::to_string(stageCount);
                return false;
            }
        } else if (a == "--seeds") {
            if (!ParsePositive(v, 100000, o.seeds)) {
                error = "--seeds: '" + v + "' is not a positive number";
                return false;
            }
        } else if (a == "--jobs") {
            if (!ParsePositive(v, 1024, o.jobs)) {
                error = "--jobs: '" + v + "' is not a positive number";
                return false;
            }
        } else if (a == "--revives") {
            // Zero is a valid number of revives, but ParsePositive refuses it, so it is handled
            // first.
            if (v == "0") o.revives = 0;
            else if (!ParsePositive(v, 1000, o.revives)) {
                error = "--revives: '" + v + "' is not a number";
                return false;
            }
        } else if (a == "--gear") {
            if (v != "none" && v != "expected") {
                error = "--gear: '" + v + "' is neither none nor expected";
                return false;
            }
            o.gear = v;
        } else if (a == "--out") {
            o.outDir = v;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

// Keeps up to jobs children alive and returns when each run has either a summary or an error. A
// run that fails does not stop the others.
std::vector<SimRun> RunSimulation(const SimOptions& o, std::ostream& progress) {
    std::vector<SimRun> runs;
    // The full list is made before any child starts: stages 2 to 3 with two seeds give 2/1, 2/2,
    // 3/1, 3/2. It does not grow afterwards, so indices and references into it stay valid.
    for (int stage = o.firstStage; stage <= o.lastStage; ++stage)
        for (int k = 1; k <= o.seeds; ++k) runs.push_back({stage, uint32_t(k), false, {}, {}});
    // hardware_concurrency() may return 0 when the count is unknown; at least one job is needed
    // for the loop to make progress.
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, int(std::thread::hardware_concurrency()));
    const std::string program = o.program.empty() ? std::filesystem::read_symlink("/proc/self/exe").string() : o.program;

    std::vector<Child> live;
    size_t next = 0, done = 0;
    // Starts one run. If the pipe or the process cannot be made, the run still counts as done, or
    // the main loop would wait for it forever.
    auto start = [&](size_t index) {
        SimRun& r = runs[index];
        std::vector<std::string> args = {program, "--headless", "--bot", "--json", "--stage", std::to_string(r.stage),
                                         "--seed", std::to_string(r.seed), "--gear", o.gear, "--revives",
                                         std::to_string(o.revives)};
        // argv points into the strings of args, so args must stay unchanged until posix_spawn
        // returns; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) {
            r.error = "no pipe";
            ++done;
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries these out in order: standard output becomes the pipe, standard error
        // is dropped, and then both original pipe ends are closed, as descriptor 1 now holds the
        // write end.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end; while it stayed open, the pipe would not report
        // end of file when the child exits.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            r.error = std::string("cannot start the bot: ") + std::strerror(rc);
            ++done;
            return;
        }
        live.push_back({pid, fds[0], {}, index});
    };
    // Called once a child's output has ended: collects the process, so that no zombie is left,
    // closes the pipe and looks for the summary.
    auto finish = [&](Child& c) {
        int status = 0;
        waitpid(c.pid, &status, 0);
        close(c.out);
        SimRun& r = runs[c.index];
        std::istringstream lines(c.text);
        std::string line;
        // Other output may stand around the summary, so only lines starting with a brace are
        // tried; if several parse, the last one counts.
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '{')
                if (auto s = BotSummary::FromJson(line)) {
                    r.summary = *s;
                    r.ok = true;
                }
        // This is the raw status from waitpid, not the exit code: on Linux an exit code of 1 shows
        // as 256.
        if (!r.ok) r.error = "the bot ended without a summary (status " + std::to_string(status) + ")";
        // Raised before the line is printed, so the first run to finish shows as 1 of the total.
        ++done;
        char buf[200];
        if (r.ok && !r.summary.played)
            std::snprintf(buf, sizeof buf, "[%zu/%zu] stage %d seed %u: not played (login %s), left out of the figures\n",
                          done, runs.size(), r.stage, r.seed, r.summary.login.c_str());
        else if (r.ok)
            std::snprintf(buf, sizeof buf, "[%zu/%zu] stage %d seed %u: %s, %d/%d bosses, %.0f s, lowest health %.0f %%\n",
                          done, runs.size(), r.stage, r.seed, r.summary.ResultWord().c_str(), r.summary.bosses,
                          r.summary.bossCount, r.summary.simSeconds, r.summary.minHp * 100);
        else
            std::snprintf(buf, sizeof buf, "[%zu/%zu] stage %d seed %u: %s\n", done, runs.size(), r.stage, r.seed,
                          r.error.c_str());
        progress << buf << std::flush;
    };

    // Each round fills the free places, waits for output and reads it. If every start of a round
    // failed, live is empty and the next round goes on with the remaining runs.
    while (done < runs.size()) {
        while (next < runs.size() && int(live.size()) < jobs) start(next++);
        if (live.empty()) continue;
        std::vector<pollfd> fds;
        for (auto& c : live) fds.push_back({c.out, POLLIN, 0});
        // A negative result, such as a wait interrupted by a signal, just leads to another round;
        // after a second without output no entry is marked and the loop repeats.
        if (poll(fds.data(), fds.size(), 1000) < 0) continue;
        // Goes backwards because fds[i] belongs to live[i]: erasing an entry moves only those
        // above it, which have been dealt with.
        for (size_t i = live.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            // Takes at most 4096 bytes per child and round; whatever is left makes the next poll
            // return at once. A result of 0 means the output has ended, and a read error also
            // finishes the run.
            const ssize_t n = read(live[i].out, buf, sizeof buf);
            if (n > 0) {
                live[i].text.append(buf, size_t(n));
                continue;
            }
            finish(live[i]);
            live.erase(live.begin() + long(i));
        }
    }
    return runs;
}

// One row per run, failed ones included: these say "error" and carry the summary's default values.
// The header and the row are written separately, so a new column must go in the same place in
// both, and the damage and share values must follow the order of kFamilyKeys.
std::string ResultsCsv(const std::vector<SimRun>& runs) {
    std::ostringstream o;
    o << "stage,seed,result,sim_seconds,real_seconds,bosses,boss_count,coins,exp,levels,kills,revives,pickups,timed_out";
    for (auto key : BattleTally::kFamilyKeys) o << ",damage_" << key;
    o << ",stage_real_seconds,login,offers,hits_taken,min_hp,time_to_first_boss";
    for (auto key : BattleTally::kFamilyKeys) o << ",share_" << key;
    o << "\n";
    for (const auto& r : runs) {
        const BotSummary& s = r.summary;
        o << r.stage << "," << r.seed << "," << (!r.ok ? "error" : s.ResultWord()) << "," << s.simSeconds << ","
          << s.realSeconds << "," << s.bosses << "," << s.bossCount << "," << s.coins << "," << s.exp << "," << s.level
          << "," << s.kills << "," << s.revives << "," << s.pickups << "," << (s.timedOut ? 1 : 0);
        for (int64_t d : s.damage) o << "," << d;
        o << "," << s.stageRealSeconds << "," << s.login << "," << s.offers << "," << s.hitsTaken << "," << s.minHp
          << ",";
        // The time is negative when no boss fell; the cell is then left empty so that it cannot be
        // mistaken for a time.
        if (s.timeToFirstBoss >= 0) o << s.timeToFirstBoss;
        for (double share : s.DamageShares()) o << "," << share;
        o << "\n";
    }
    return o.str();
}

// The plain text table for the terminal. Medians over won or lost runs show "-" when the stage has
// no such run.
std::string FiguresTable(const std::map<int, StageFigures>& stages) {
    std::ostringstream o;
    o << "stage  runs  not played  win rate  95 % interval  min_hp won (median)  lost run (median s)  families >= 5 %"
         "  won time (median s)  offers  levels  hits  first boss (s)\n";
    for (const auto& [stage, f] : stages) {
        char row[400];
        // The strings made by Format are temporaries that live until this whole call ends, so
        // their c_str() pointers are good here but must not be kept in variables.
        std::snprintf(row, sizeof row,
                      "%5d %5d %11d %8.0f%% %8.0f-%3.0f%% %20s %20s %16.1f %20s %7.0f %7.0f %5.0f %15s\n", stage,
                      f.played, f.notPlayed, f.winRate * 100, f.low * 100, f.high * 100,
                      f.wins ? Format("%.2f", f.medianWonMinHp).c_str() : "-",
                      f.lost() ? Format("%.0f", f.medianLostTime).c_str() : "-", f.medianWonFamilies,
                      f.wins ? Format("%.0f", f.medianWonTime).c_str() : "-", f.medianOffers, f.medianLevels,
                      f.medianHits, f.medianFirstBoss > 0 ? Format("%.1f", f.medianFirstBoss).c_str() : "-");
        o << row;
    }
    return o.str();
}

// A goal that was not measured is named as such first, whatever its met flag says.
std::string GoalLines(const std::vector<PacingGoal>& goals) {
    std::ostringstream o;
    for (const auto& g : goals)
        o << (!g.measured ? "not measured" : g.met ? "met" : "MISSED") << ": " << g.text << " (" << g.figures << ")\n";
    return o.str();
}

// Builds the page in pieces: one pass over the stages fills both the charts and the table rows,
// then the goals are checked, and at the end everything is joined with the styles inline.
std::string ReportHtml(const SimOptions& opt, const std::vector<SimRun>& runs) {
    const auto stages = StageFigures::Of(runs);
    SvgChart win("Win rate per stage, with 95 % interval", "%"), time("Median stage time", "s"),
        minHp("Lowest health of won runs (median, quartiles)", "% of full"),
        shares("Share of the damage per family (mean of played runs)", "%"), bosses("Bosses reached (mean)", ""),
        coins("Coins per run (mean)", ""), exp("Profile experience per run (mean)", "");
    win.SetMax(100);
    minHp.SetMax(100);
    shares.SetMax(100);
    shares.SetSeries({BattleTally::kFamilyKeys.begin(), BattleTally::kFamilyKeys.end()});
    std::ostringstream table;
    table << "<table><tr><th>stage</th><th>runs</th><th>not played</th><th>wins</th><th>win rate</th>"
             "<th>95 % interval</th><th>median time (s)</th><th>won: median time (s)</th><th>lost: median time (s)"
             "</th><th>won: median min_hp</th><th>won: families &ge; 5 %</th><th>offers</th><th>levels</th>"
             "<th>hits taken</th><th>first boss (s)</th><th>bosses</th><th>coins</th><th>exp</th></tr>\n";
    for (const auto& [stage, f] : stages) {
        const std::string label = std::to_string(stage);
        win.Add({label, f.winRate * 100, f.low * 100, f.high * 100, true});
        time.Add({label, f.medianTime});
        // Without a won run there is no median or quartile to show, so the value is 0 and the last
        // field false.
        minHp.Add({label, f.wins ? f.medianWonMinHp * 100 : 0, f.lowQuartileWonMinHp * 100,
                   f.highQuartileWonMinHp * 100, f.wins > 0});
        // The parts follow the order of the series names set above; a share of 0.25 becomes 25.
        SvgChart::Bar stack{label};
        for (double m : f.meanShares) stack.parts.push_back(m * 100);
        shares.Add(stack);
        bosses.Add({label, f.meanBosses});
        coins.Add({label, f.meanCoins});
        exp.Add({label, f.meanExp});
        char row[900];
        std::snprintf(row, sizeof row,
                      "<tr><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%.0f %%</td><td>%.0f&ndash;%.0f %%</td>"
                      "<td>%.0f</td><td>%s</td><td>%s</td><td>%s</td><td>%.1f</td><td>%.0f</td><td>%.0f</td><td>%.0f</td>"
                      "<td>%s</td><td>%.1f</td><td>%.0f</td><td>%.0f</td></tr>\n",
                      stage, f.played, f.notPlayed, f.wins, f.winRate * 100, f.low * 100, f.high * 100, f.medianTime,
                      f.wins ? Format("%.0f", f.medianWonTime).c_str() : "&ndash;",
                      f.lost() ? Format("%.0f", f.medianLostTime).c_str() : "&ndash;",
                      f.wins ? Format("%.2f", f.medianWonMinHp).c_str() : "&ndash;", f.medianWonFamilies,
                      f.medianOffers, f.medianLevels, f.medianHits,
                      f.medianFirstBoss > 0 ? Format("%.1f", f.medianFirstBoss).c_str() : "&ndash;", f.meanBosses, f.meanCoins,
                      f.meanExp);
        table << row;
    }
    table << "</table>\n";
    std::ostringstream goals;
    goals << "<h2>Pacing goals</h2>\n<ul>\n";
    // Texts are escaped before they enter the page, as a goal may contain characters such as <
    // that HTML would read as markup.
    for (const auto& g : PacingGoal::Check(opt.gear, stages))
        goals << "<li><b>" << (!g.measured ? "not measured" : g.met ? "met" : "MISSED") << "</b>: "
              << SvgChart::Escape(g.text) << " (" << SvgChart::Escape(g.figures) << ")</li>\n";
    goals << "</ul>\n";
    std::ostringstream o;
    o << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Corvane balance report</title>\n"
         "<style>body{font-family:sans-serif;margin:24px}table{border-collapse:collapse}td,th{border:1px solid #ccc;"
         "padding:3px 8px;text-align:right}svg{display:inline-block;margin:16px 16px 16px 0}</style></head><body>\n";
    o << "<h1>Balance report</h1>\n<p>Stages " << opt.firstStage << "&ndash;" << opt.lastStage << ", " << opt.seeds
      << " seeds each, gear: " << SvgChart::Escape(opt.gear) << ", revives per run: " << opt.revives
      << ". Runs that could not reach their stage are counted under &ldquo;not played&rdquo; and enter no other "
         "figure.</p>\n";
    o << table.str() << goals.str();
    // The win rates beside the lowest health and the families' shares, then the rest.
    o << "<div>" << win.Render(560) << minHp.Render(560) << shares.Render(560) << "</div>\n";
    for (const SvgChart* c : {&time, &bosses, &coins, &exp}) o << c->Render();
    o << "</body></html>\n";
    return o.str();
}

// Returns 2 for bad arguments, 1 if the folder cannot be made or a run gave no summary, and 0
// otherwise. Runs that were not played are counted but do not make the command fail.
int RunSimMain(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimArgs(argc, argv, options, error)) {
        std::cerr << "corvane sim: " << error << "\n";
        return 2;
    }
    std::error_code ec;
    // A folder that already exists is no error here; its two result files are overwritten.
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        std::cerr << "corvane sim: cannot make the folder " << options.outDir << ": " << ec.message() << "\n";
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const auto runs = RunSimulation(options, std::cout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::filesystem::path dir(options.outDir);
    // Each stream is a temporary that closes at the end of its statement, so both files are closed
    // before the last line names them.
    std::ofstream(dir / "results.csv") << ResultsCsv(runs);
    std::ofstream(dir / "report.html") << ReportHtml(options, runs);
    int failed = 0, notPlayed = 0;
    for (const auto& r : runs) {
        failed += r.ok ? 0 : 1;
        notPlayed += r.ok && !r.summary.played ? 1 : 0;
    }
    const auto stages = StageFigures::Of(runs);
    std::cout << FiguresTable(stages) << GoalLines(PacingGoal::Check(options.gear, stages)) << std::flush;
    std::printf("sim: %zu runs in %.1f s; %d not played, %d without a summary; wrote %s and %s\n", runs.size(),
                seconds, notPlayed, failed, (dir / "results.csv").c_str(), (dir / "report.html").c_str());
    return failed ? 1 : 0;
}

}  // namespace corvane::bot

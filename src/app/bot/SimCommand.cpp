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

#include "app/bot/SvgChart.h"
#include "data/TableParser.h"
#include "platform/AssetCatalogue.h"

extern char** environ;

namespace corvane::bot {

namespace {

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
    std::string rest;
    if (in >> rest) return false;
    if (x < 1 || y > stageCount || x > y) return false;
    a = x;
    b = y;
    return true;
}

bool ParsePositive(const std::string& text, int max, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || v < 1 || v > max) return false;
    out = int(v);
    return true;
}

std::optional<BotSummary> SummaryFromJson(const std::string& line) {
    try {
        auto j = nlohmann::json::parse(line);
        BotSummary s;
        s.won = j.at("result").get<std::string>() == "win";
        s.stage = j.at("stage").get<int>();
        s.seed = j.at("seed").get<uint32_t>();
        s.simSeconds = j.at("sim_seconds").get<double>();
        s.realSeconds = j.at("real_seconds").get<double>();
        s.bosses = j.at("bosses").get<int>();
        s.bossCount = j.value("boss_count", 0);
        s.coins = j.at("coins").get<int>();
        s.exp = j.at("exp").get<int>();
        s.level = j.value("level", 0);
        s.kills = j.at("kills").get<int>();
        s.revives = j.at("revives").get<int>();
        s.pickups = j.value("pickups", 0);
        s.timedOut = j.value("timed_out", false);
        const auto& d = j.at("damage");
        for (int f = 0; f < BattleTally::kFamilyCount; ++f)
            s.damage[size_t(f)] = d.at(std::string(BattleTally::kFamilyKeys[size_t(f)])).get<int64_t>();
        return s;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;
    size_t index = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / double(v.size());
}

}  // namespace

void WilsonInterval(int wins, int n, double& low, double& high) {
    if (n <= 0) {
        low = 0;
        high = 1;
        return;
    }
    const double z = 1.959964, p = double(wins) / n, z2 = z * z;
    const double centre = (p + z2 / (2.0 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / (1 + z2 / n);
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

bool ParseSimArgs(int argc, char** argv, SimOptions& o, std::string& error) {
    const std::string levelPath = platform::AssetCatalogue::DefaultAssetsRoot() + "/tables/level.json";
    int stageCount = 0;
    try {
        std::ifstream in(levelPath, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        stageCount = int(ParseTable<LevelData>("level", text).size());
    } catch (const std::exception& e) {
        error = "the level table " + levelPath + ": " + e.what();
        return false;
    }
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

std::vector<SimRun> RunSimulation(const SimOptions& o, std::ostream& progress) {
    std::vector<SimRun> runs;
    for (int stage = o.firstStage; stage <= o.lastStage; ++stage)
        for (int k = 1; k <= o.seeds; ++k) runs.push_back({stage, uint32_t(k), false, {}, {}});
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, int(std::thread::hardware_concurrency()));
    const std::string program = o.program.empty() ? std::filesystem::read_symlink("/proc/self/exe").string() : o.program;

    std::vector<Child> live;
    size_t next = 0, done = 0;
    auto start = [&](size_t index) {
        SimRun& r = runs[index];
        std::vector<std::string> args = {program, "--headless", "--bot", "--json", "--stage", std::to_string(r.stage),
                                         "--seed", std::to_string(r.seed), "--gear", o.gear, "--revives",
                                         std::to_string(o.revives)};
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
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            r.error = std::string("cannot start the bot: ") + std::strerror(rc);
            ++done;
            return;
        }
        live.push_back({pid, fds[0], {}, index});
    };
    auto finish = [&](Child& c) {
        int status = 0;
        waitpid(c.pid, &status, 0);
        close(c.out);
        SimRun& r = runs[c.index];
        std::istringstream lines(c.text);
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '{')
                if (auto s = SummaryFromJson(line)) {
                    r.summary = *s;
                    r.ok = true;
                }
        if (!r.ok) r.error = "the bot ended without a summary (status " + std::to_string(status) + ")";
        ++done;
        char buf[200];
        if (r.ok)
            std::snprintf(buf, sizeof buf, "[%zu/%zu] stage %d seed %u: %s, %d/%d bosses, %.0f s\n", done, runs.size(),
                          r.stage, r.seed, r.summary.won ? "win" : "lose", r.summary.bosses, r.summary.bossCount,
                          r.summary.simSeconds);
        else
            std::snprintf(buf, sizeof buf, "[%zu/%zu] stage %d seed %u: %s\n", done, runs.size(), r.stage, r.seed,
                          r.error.c_str());
        progress << buf << std::flush;
    };

    while (done < runs.size()) {
        while (next < runs.size() && int(live.size()) < jobs) start(next++);
        if (live.empty()) continue;
        std::vector<pollfd> fds;
        for (auto& c : live) fds.push_back({c.out, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 1000) < 0) continue;
        for (size_t i = live.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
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

std::string ResultsCsv(const std::vector<SimRun>& runs) {
    std::ostringstream o;
    o << "stage,seed,result,sim_seconds,real_seconds,bosses,boss_count,coins,exp,level,kills,revives,pickups,timed_out";
    for (auto key : BattleTally::kFamilyKeys) o << ",damage_" << key;
    o << "\n";
    for (const auto& r : runs) {
        const BotSummary& s = r.summary;
        o << r.stage << "," << r.seed << "," << (!r.ok ? "error" : s.won ? "win" : "lose") << "," << s.simSeconds << ","
          << s.realSeconds << "," << s.bosses << "," << s.bossCount << "," << s.coins << "," << s.exp << "," << s.level
          << "," << s.kills << "," << s.revives << "," << s.pickups << "," << (s.timedOut ? 1 : 0);
        for (int64_t d : s.damage) o << "," << d;
        o << "\n";
    }
    return o.str();
}

std::string ReportHtml(const SimOptions& opt, const std::vector<SimRun>& runs) {
    struct Stage {
        int n = 0, wins = 0;
        std::vector<double> time, bosses, coins, exp;
    };
    std::map<int, Stage> stages;
    for (const auto& r : runs) {
        Stage& s = stages[r.stage];
        if (!r.ok) continue;
        ++s.n;
        s.wins += r.summary.won ? 1 : 0;
        s.time.push_back(r.summary.simSeconds);
        s.bosses.push_back(r.summary.bosses);
        s.coins.push_back(r.summary.coins);
        s.exp.push_back(r.summary.exp);
    }
    SvgChart win("Win rate per stage, with 95 % interval", "%"), time("Median stage time", "s"),
        bosses("Bosses reached (mean)", ""), coins("Coins per run (mean)", ""), exp("Profile experience per run (mean)", "");
    win.SetMax(100);
    std::ostringstream table;
    table << "<table><tr><th>stage</th><th>runs</th><th>wins</th><th>win rate</th><th>95 % interval</th><th>median time (s)"
             "</th><th>bosses</th><th>coins</th><th>exp</th></tr>\n";
    for (auto& [stage, s] : stages) {
        double lo = 0, hi = 1;
        WilsonInterval(s.wins, s.n, lo, hi);
        const double rate = s.n ? double(s.wins) / s.n : 0;
        const std::string label = std::to_string(stage);
        win.Add({label, rate * 100, lo * 100, hi * 100, true});
        time.Add({label, Median(s.time)});
        bosses.Add({label, Mean(s.bosses)});
        coins.Add({label, Mean(s.coins)});
        exp.Add({label, Mean(s.exp)});
        char row[400];
        std::snprintf(row, sizeof row,
                      "<tr><td>%d</td><td>%d</td><td>%d</td><td>%.0f %%</td><td>%.0f&ndash;%.0f %%</td><td>%.0f</td>"
                      "<td>%.1f</td><td>%.0f</td><td>%.0f</td></tr>\n",
                      stage, s.n, s.wins, rate * 100, lo * 100, hi * 100, Median(s.time), Mean(s.bosses), Mean(s.coins),
                      Mean(s.exp));
        table << row;
    }
    table << "</table>\n";
    std::ostringstream o;
    o << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Corvane balance report</title>\n"
         "<style>body{font-family:sans-serif;margin:24px}table{border-collapse:collapse}td,th{border:1px solid #ccc;"
         "padding:3px 8px;text-align:right}svg{display:block;margin:16px 0}</style></head><body>\n";
    o << "<h1>Balance report</h1>\n<p>Stages " << opt.firstStage << "&ndash;" << opt.lastStage << ", " << opt.seeds
      << " seeds each, gear: " << SvgChart::Escape(opt.gear) << ", revives per run: " << opt.revives << ".</p>\n";
    o << table.str();
    for (const SvgChart* c : {&win, &time, &bosses, &coins, &exp}) o << c->Render();
    o << "</body></html>\n";
    return o.str();
}

int RunSimMain(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimArgs(argc, argv, options, error)) {
        std::cerr << "corvane sim: " << error << "\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        std::cerr << "corvane sim: cannot make the folder " << options.outDir << ": " << ec.message() << "\n";
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const auto runs = RunSimulation(options, std::cout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::filesystem::path dir(options.outDir);
    std::ofstream(dir / "results.csv") << ResultsCsv(runs);
    std::ofstream(dir / "report.html") << ReportHtml(options, runs);
    int failed = 0;
    for (const auto& r : runs) failed += r.ok ? 0 : 1;
    std::printf("sim: %zu runs in %.1f s; %d without a summary; wrote %s and %s\n", runs.size(), seconds, failed,
                (dir / "results.csv").c_str(), (dir / "report.html").c_str());
    return failed ? 1 : 0;
}

}  // namespace corvane::bot

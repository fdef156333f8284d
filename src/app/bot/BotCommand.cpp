/*
 * Turns the command line into bot options and carries them out, either by replaying one tape or by
 * playing a series of runs. RunBotMain parses first and plays only when that succeeds, answering 2
 * for a bad argument. RunBot picks the profile folder, makes a BotRun for each run and prints its
 * summary. Failures are reported as text on the error stream and as an exit code.
 */
#include "app/bot/BotCommand.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/bot/BotRun.h"
#include "app/bot/InputTape.h"

namespace corvane::bot {

namespace {

// 64 bits on every build: a seed takes the whole unsigned 32-bit range.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    // errno is cleared first because strtoll sets it on overflow but never resets it. An end still
    // at the start means no digits, and a character left at the end means trailing text, so "" and
    // "12x" both fail. On failure out keeps its old value.
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || end == text.c_str() || *end || v < min || v > max) return false;
    out = v;
    return true;
}

// A new folder for a command run without --data, removed when the command ends.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array. If it
        // fails, path stays empty, which callers test for and the destructor skips.
        char tmpl[] = "/tmp/corvane-bot-XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
    }
    ~TemporaryFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

bool WantsBot(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--bot") || !std::strcmp(argv[i], "--replay")) return true;
    return false;
}

bool ParseBotArgs(int argc, char** argv, BotOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current option and moves the loop's i onto it, so the value
        // is not read as an option in the next round.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // The range check happens in 64 bits, and each caller's range fits the type it then casts
        // to.
        auto number = [&](long long min, long long max, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseInt(text, min, max, out)) {
                error = a + ": '" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max);
                return false;
            }
            return true;
        };
        long long n = 0;
        // These two only select the bot, so there is nothing to store.
        if (a == "--headless" || a == "--bot") continue;
        if (a == "--json") o.json = true;
        else if (a == "--no-steer") o.steer = false;
        else if (a == "--as-shown") o.presentsFrames = true;
        else if (a == "--stage") {
            if (!number(1, 20, n)) return false;
            o.stage = int(n);
        } else if (a == "--seed") {
            // The upper bound is 2^32 - 1, the largest uint32_t.
            if (!number(0, 4294967295LL, n)) return false;
            o.seed = uint32_t(n);
        } else if (a == "--runs") {
            if (!number(1, 100000, n)) return false;
            o.runs = int(n);
        } else if (a == "--revives") {
            if (!number(0, 1000, n)) return false;
            o.revives = int(n);
        } else if (a == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return false;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return false;
        } else if (a == "--server") {
            std::string url;  // applied as a setting by the program before the bot starts
            if (!value(url)) return false;
        } else if (a == "--wechat") {
        } else if (a == "--lang") {
            std::string code;  // applied as a setting by the program before the bot starts
            if (!value(code)) return false;
        } else if (a == "--gear") {
            if (!value(o.gear)) return false;
            if (o.gear != "none" && o.gear != "expected") {
                error = "--gear: '" + o.gear + "' is neither none nor expected";
                return false;
            }
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    // Checked after the loop because --record and --runs may come in either order. Each run would
    // write its tape to the same file.
    if (!o.recordFile.empty() && o.runs != 1) {
        error = "--record keeps one run: use --runs 1";
        return false;
    }
    return true;
}

int RunBot(const BotOptions& o, std::ostream& out, std::ostream& err) {
    // Declared before the runs, so the folder is removed only after the last of them has ended. It
    // is made even when --data is given, and then goes unused.
    TemporaryFolder temporary;
    std::string folder = o.dataDir;
    if (folder.empty()) {
        if (temporary.path.empty()) {
            err << "corvane: cannot make a temporary profile folder\n";
            return 1;
        }
        folder = temporary.path;
    }
    // With --json the progress lines move to err, which leaves out with nothing but the summaries.
    std::ostream* progress = o.json ? &err : &out;

    if (!o.replayFile.empty()) {
        std::string error;
        auto tape = InputTape::Read(o.replayFile, error);
        if (!tape) {
            err << "corvane: " << error << "\n";
            return 1;
        }
        // A replay starts from the profile it recorded, in a folder of its own (never over a stored one).
        TemporaryFolder replayFolder;
        // The seed comes from the tape, and neither --data nor --runs has a say here. The folder
        // is declared before the run and so outlives it.
        BotRun run(o, tape->seed, replayFolder.path, progress);
        auto summary = run.Replay(*tape, error);
        if (!summary) {
            err << "corvane: " << error << "\n";
            return 1;
        }
        out << (o.json ? summary->ToJson() + "\n" : summary->ToText());
        return summary->played ? 0 : kNotPlayedExit;
    }

    int rc = 0;
    for (int k = 0; k < o.runs; ++k) {
        // With --seed 5 --runs 3 the seeds are 5, 6 and 7. The sum is unsigned, so after
        // 4294967295 it goes on at 0. All runs share one folder.
        const uint32_t seed = o.seed + uint32_t(k);
        if (!o.json && o.runs > 1) out << "run " << (k + 1) << "/" << o.runs << " (seed " << seed << ")\n";
        BotRun run(o, seed, folder, progress);
        InputTape tape;
        const BotSummary summary = run.Play(o.recordFile.empty() ? nullptr : &tape);
        // Flushed per run, so a long series shows each result as soon as it is there.
        out << (o.json ? summary.ToJson() + "\n" : summary.ToText()) << std::flush;
        // A run that missed its stage does not stop the series, and a later good run does not
        // reset the code.
        if (!summary.played) rc = kNotPlayedExit;
        if (!o.recordFile.empty()) {
            std::string error;
            // The tape is written even when the stage was not reached. A failed write returns 1,
            // whatever rc holds.
            if (!tape.Write(o.recordFile, error)) {
                err << "corvane: " << error << "\n";
                return 1;
            }
        }
    }
    return rc;
}

int RunBotMain(int argc, char** argv) {
    BotOptions options;
    std::string error;
    if (!ParseBotArgs(argc, argv, options, error)) {
        std::cerr << "corvane: " << error << "\n";
        return 2;
    }
    return RunBot(options, std::cout, std::cerr);
}

}  // namespace corvane::bot

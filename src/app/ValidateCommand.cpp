// The "validate" subcommand: checks a folder of tables and prints one line per problem.
#include "app/ValidateCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/TableValidator.h"
#include "platform/AssetCatalogue.h"

namespace corvane {

namespace {

// Everything here goes to stderr, so stdout carries problem lines alone. The caller picks the exit
// status: 0 when help was asked for, 2 after a misuse.
void Usage() {
    std::fprintf(stderr,
                 "usage: corvane validate [DIR] [--art ARTDIR]\n"
                 "  DIR     folder of the 25 table documents <key>.json (default: the shipped assets/tables)\n"
                 "  ARTDIR  folder holding icons/ and quality/ (default: DIR/../art)\n");
}

}  // namespace

int RunValidateCommand(int argc, char** argv) {
    // With argc 0 the range is argv to argv, an empty list; skipping a program name that isn't
    // there would start it past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Just one leading word is dropped, so "corvane validate validate" still checks a folder named
    // validate.
    if (!args.empty() && args.front() == "validate") args.erase(args.begin());
    std::filesystem::path dir, art;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        }
        if (a == "--art") {
            if (i + 1 >= args.size()) {
                Usage();
                return 2;
            }
            // Stepping i here keeps the value from being read again as DIR on the next pass.
            art = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "corvane validate: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        } else if (dir.empty()) {
            // An empty argument leaves dir empty, so the default below still applies; a second
            // folder after a non-empty one is a usage error.
            dir = a;
        } else {
            Usage();
            return 2;
        }
    }
    if (dir.empty()) dir = std::filesystem::path(platform::AssetCatalogue::DefaultAssetsRoot()) / "tables";
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "corvane validate: %s is not a folder\n", dir.string().c_str());
        return 2;
    }
    std::vector<TableProblem> problems = TableValidator::Validate(dir, art);
    for (const TableProblem& p : problems) std::printf("%s\n", p.Line().c_str());
    // Flushed before the summary so that the problems come first when both streams share one
    // terminal.
    std::fflush(stdout);
    if (problems.empty())
        std::fprintf(stderr, "corvane validate: %s: 25 tables, no problems\n", dir.string().c_str());
    else
        std::fprintf(stderr, "corvane validate: %s: %zu problem%s\n", dir.string().c_str(), problems.size(),
                     problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

}  // namespace corvane

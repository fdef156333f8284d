// The "validate" subcommand: checks an assets folder (its tables, its screen layouts and its English
// strings) or a folder of tables alone, and prints one line per problem.
#include "app/ValidateCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LayoutValidator.h"
#include "app/ModelValidator.h"
#include "app/StringsValidator.h"
#include "data/TableValidator.h"
#include "platform/AssetCatalogue.h"

namespace corvane {

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: corvane validate [DIR] [--art ARTDIR]\n"
                 "  DIR     an assets folder (its tables/, layouts/ and models/; default: the shipped assets), or a folder of\n"
                 "          the 25 table documents <key>.json alone\n"
                 "  ARTDIR  folder holding icons/ and quality/ (default: the tables' ../art)\n");
}

}  // namespace

int RunValidateCommand(int argc, char** argv) {
    // When argc is 0 the range starts at argv itself, so it is empty and not back to front.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Only a leading "validate" is dropped, so both "corvane validate DIR" and "validate DIR"
    // work; the same word further on is taken as a folder name.
    if (!args.empty() && args.front() == "validate") args.erase(args.begin());
    std::filesystem::path dir, art;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        }
        // The next argument is taken as the folder whatever it looks like, and the extra step of i
        // keeps the loop from reading it again as DIR. When --art is given twice the last one
        // counts.
        if (a == "--art") {
            if (i + 1 >= args.size()) {
                Usage();
                return 2;
            }
            art = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "corvane validate: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        } else if (dir.empty()) {
            dir = a;
        } else {
            Usage();
            return 2;
        }
    }
    // The default is filled in only after the loop, so that an empty dir can mean "no folder named
    // yet" while the arguments are read.
    if (dir.empty()) dir = platform::AssetCatalogue::DefaultAssetsRoot();
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "corvane validate: %s is not a folder\n", dir.string().c_str());
        return 2;
    }
    // An assets folder holds tables/; otherwise the folder is taken for the tables themselves.
    const bool assets = std::filesystem::is_directory(dir / "tables");
    const std::filesystem::path tables = assets ? dir / "tables" : dir;
    std::vector<std::string> lines;
    // Without --art an empty path is handed on. The tables are checked in both modes; the three
    // checks below need the whole assets folder.
    for (const TableProblem& p : TableValidator::Validate(tables, art)) lines.push_back(p.Line());
    int layouts = 0, models = 0, english = 0;
    if (assets) {
        for (std::string& line : LayoutValidator::Validate(dir, &layouts)) lines.push_back(std::move(line));
        for (std::string& line : ModelValidator::Validate(dir, &models)) lines.push_back(std::move(line));
        for (std::string& line : StringsValidator::Validate(dir, &english)) lines.push_back(std::move(line));
    }
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    // Flushed before the summary goes to stderr, so that the problem lines come first when both
    // streams end up in the same place.
    std::fflush(stdout);
    // The counts were filled by the validators through their pointers. For a bare tables folder
    // they stay 0 and are left out of the text.
    const std::string what = assets ? "25 tables, " + std::to_string(layouts) + " layouts, " + std::to_string(models) +
                                          " models and " + std::to_string(english) + " English texts"
                                    : "25 tables";
    if (lines.empty())
        std::fprintf(stderr, "corvane validate: %s: %s, no problems\n", dir.string().c_str(), what.c_str());
    else
        std::fprintf(stderr, "corvane validate: %s: %zu problem%s\n", dir.string().c_str(), lines.size(),
                     lines.size() == 1 ? "" : "s");
    return lines.empty() ? 0 : 1;
}

}  // namespace corvane

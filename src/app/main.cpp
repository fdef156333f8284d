// The program: boots the game (headless for now) and hosts the developer subcommands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/Boot.h"
#include "app/ValidateCommand.h"
#include "app/bot/BotCommand.h"
#include "app/bot/SimCommand.h"

namespace {

void Usage() {
    std::printf(
        "usage: corvane [--headless] [--seed N] [--data DIR]\n"
        "       corvane --headless --bot [--stage N] [--seed S] [--runs K] [--revives N] [--json] [--data DIR]\n"
        "               [--gear none|expected] [--record FILE] [--no-steer]\n"
        "       corvane --replay FILE [--json]\n"
        "       corvane sim --stages A-B --seeds K [--gear none|expected] [--jobs J] [--out DIR]\n"
        "       corvane validate [DIR] [--art ARTDIR]   check a folder of tables\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) return corvane::RunValidateCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return corvane::bot::RunSimMain(argc, argv);
    if (corvane::bot::WantsBot(argc, argv)) return corvane::bot::RunBotMain(argc, argv);

    corvane::BootOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            // The window backend is not built yet: every run is headless.
        } else if (a == "--bot") {
            options.bot = true;
        } else if (a == "--data" && i + 1 < argc) {
            setenv("CORVANE_SETTING_DATA_PATH", argv[++i], 1);  // the profile folder, for every headless command
        } else if (a == "--seed" && i + 1 < argc) {
            options.seed = uint32_t(std::stoul(argv[++i]));
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "corvane: unknown argument '%s'\n", a.c_str());
            Usage();
            return 2;
        }
    }
    return corvane::RunHeadlessBoot(options, std::cout);
}

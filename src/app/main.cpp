// The program: boots the game (headless for now) and hosts the developer subcommands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/Boot.h"
#include "app/ValidateCommand.h"

namespace {

void Usage() {
    std::printf(
        "usage: corvane [--headless] [--bot] [--seed N] [--server URL] [--wechat]\n"
        "       corvane validate [DIR] [--art ARTDIR]   check a folder of tables\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) return corvane::RunValidateCommand(argc, argv);

    corvane::BootOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            // The window backend is not built yet: every run is headless.
        } else if (a == "--bot") {
            options.bot = true;
        } else if (a == "--seed" && i + 1 < argc) {
            options.seed = uint32_t(std::stoul(argv[++i]));
        } else if (a == "--server" && i + 1 < argc) {
            // The game server's base address for this run; the engine reads it as a setting.
            setenv("CORVANE_SETTING_GAME_SERVER_URL", argv[++i], 1);
        } else if (a == "--wechat") {
            // The WeChat-hosted build's login for this run.
            setenv("CORVANE_SETTING_LOGIN_VARIANT", "wechat", 1);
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

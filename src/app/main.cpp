// The program: opens the game window (or boots headless) and hosts the developer subcommands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/Boot.h"
#include "app/ValidateCommand.h"
#ifdef CORVANE_HAVE_SDL
#include "app/WindowMain.h"
#endif

namespace {

void Usage() {
    std::printf(
        "usage: corvane [--headless] [--bot] [--seed N] [--server URL] [--wechat]\n"
        "               [--screenshot FILE.png [--after SECONDS]]\n"
        "       corvane validate [DIR] [--art ARTDIR]   check a folder of tables\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) return corvane::RunValidateCommand(argc, argv);

    corvane::BootOptions options;
    bool headless = false;
    std::string screenshot;
    float after = 3.0f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (a == "--after" && i + 1 < argc) {
            after = std::stof(argv[++i]);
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
    if (!headless) {
#ifdef CORVANE_HAVE_SDL
        return corvane::RunWindow({options.seed, screenshot, after});
#else
        (void)after;
        std::fprintf(stderr, "corvane: this build has no window backend (SDL2 was not found). Run `corvane --headless`.\n");
        return 1;
#endif
    }
    return corvane::RunHeadlessBoot(options, std::cout);
}

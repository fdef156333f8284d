// The program: opens the game window (or boots headless) and hosts the developer subcommands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/Boot.h"
#include "app/ValidateCommand.h"
#if defined(CORVANE_HAVE_SDL) || defined(CORVANE_HAVE_PAGE)
#include "app/WindowMain.h"
#endif
#include "app/bot/BotCommand.h"
#include "app/bot/InputTape.h"
#include "app/bot/SimCommand.h"
#include "platform/AssetCatalogue.h"
#include "profile/LanguageSetting.h"

namespace {

// Decides from the command line what the program does and returns its exit code. validate and
// --version are answered first; then --server, --wechat and --lang are turned into
// CORVANE_SETTING_ environment variables, which must happen before sim or the bot takes over,
// because those read the arguments themselves and do not come back. What remains is parsed into
// options for the window or the headless boot. A bad argument ends with 2, and a build without a
// window backend ends with 1 unless --headless is given.
void Usage() {
    std::printf(
        "usage: corvane [--headless] [--seed N] [--data DIR] [--server URL] [--wechat] [--lang en|zh] [--watch]\n"
        "               [--screenshot FILE.png [--after SECONDS]]\n"
        "       corvane --headless --bot [--stage N] [--seed S] [--runs K] [--revives N] [--json] [--data DIR]\n"
        "               [--gear none|expected] [--record FILE] [--no-steer] [--as-shown] [--server URL]\n"
        "       corvane --replay FILE [--json] [--as-shown]\n"
        "       corvane sim --stages A-B --seeds K [--gear none|expected] [--jobs J] [--out DIR]\n"
        "       corvane validate [DIR] [--art ARTDIR]   check an assets folder (tables, layouts) or a folder of tables\n"
        "       corvane --version                      the version and the digest of the shipped tables\n"
        "  --lang   the language of the screens for this run (the settings panel's choice is kept otherwise)\n"
        "  --watch  (window only) take edits of assets/layouts and assets/tables while the game runs\n");
}

#ifndef CORVANE_VERSION
// Used only when the build does not pass a version of its own.
#define CORVANE_VERSION "unknown"
#endif

// What a bug report needs: which build, and which tables it reads (the replays' digest).
int PrintVersion() {
    // The digest and the printed path both come from this one root, so the line names the very
    // tables that were measured.
    const std::string assets = corvane::platform::AssetCatalogue::DefaultAssetsRoot();
    std::printf("corvane %s\ntables %s (%s/tables)\n", CORVANE_VERSION,
                corvane::bot::InputTape::TablesDigest(assets).c_str(), assets.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Subcommands count only as the first argument. In "corvane --headless validate" the word
    // reaches the last loop and is refused as unknown.
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0) return corvane::RunValidateCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) return PrintVersion();
    // The game server and the login variant apply to every run, the bot's included (settings read by the engine).
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--server") == 0) setenv("CORVANE_SETTING_GAME_SERVER_URL", argv[i + 1], 1);
    // A final 1 in setenv means overwrite, so the command line wins over a value already in the
    // environment.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--wechat") == 0) setenv("CORVANE_SETTING_LOGIN_VARIANT", "wechat", 1);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") != 0) continue;
        // Checked before any run starts, so a missing or unknown language stops sim and the bot
        // too. If --lang is given twice, both are checked and the last one stays.
        if (i + 1 >= argc || !corvane::LanguageSetting::IsKnown(argv[i + 1])) {
            std::fprintf(stderr, "corvane: --lang takes en or zh\n");
            return 2;
        }
        setenv("CORVANE_SETTING_LANGUAGE", argv[i + 1], 1);
    }
    if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return corvane::bot::RunSimMain(argc, argv);
    // Has to come before the loop below, which does not know the bot's own options such as --runs
    // and would refuse them.
    if (corvane::bot::WantsBot(argc, argv)) return corvane::bot::RunBotMain(argc, argv);

    corvane::BootOptions options;
    bool headless = false;
    std::string screenshot;
    float after = 3.0f;
    // An option that needs a value is matched only if one follows. A bare --seed at the end
    // therefore falls through to the last branch and ends with 2.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (a == "--after" && i + 1 < argc) {
            after = std::stof(argv[++i]);
        } else if (a == "--bot") {
            // Reached only when WantsBot has turned the arguments down; the flag is then passed on
            // to the boot.
            options.bot = true;
        } else if (a == "--data" && i + 1 < argc) {
            setenv("CORVANE_SETTING_DATA_PATH", argv[++i], 1);  // the profile folder, for every headless command
        } else if (a == "--seed" && i + 1 < argc) {
            options.seed = uint32_t(std::stoul(argv[++i]));
        } else if (a == "--server" && i + 1 < argc) {
            // The value is stepped over so that it is not read as an argument of its own and
            // refused.
            ++i;  // applied above
        } else if (a == "--wechat") {
        } else if (a == "--lang" && i + 1 < argc) {
            ++i;  // applied above
        } else if (a == "--watch") {
            setenv("CORVANE_SETTING_DEV_WATCH", "1", 1);  // the window run reads it; headless runs never watch
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "corvane: unknown argument '%s'\n", a.c_str());
            Usage();
            return 2;
        }
    }
    // The screenshot file and its delay go only to the window run. With --headless they are
    // accepted but have no effect.
    if (!headless) {
#if defined(CORVANE_HAVE_SDL) || defined(CORVANE_HAVE_PAGE)
        return corvane::RunWindow({options.seed, screenshot, after});
#else
        (void)after;
        std::fprintf(stderr, "corvane: this build has no window backend (SDL2 was not found). Run `corvane --headless`.\n");
        return 1;
#endif
    }
    return corvane::RunHeadlessBoot(options, std::cout);
}

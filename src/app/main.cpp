// The program: plays in a window, or headless with the bot; also hosts developer subcommands.
#include <cstdio>
#include <cstring>

#include "platform/Engine.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    corvane::platform::Engine engine;
    std::printf("corvane: engine up\n");
    return 0;
}

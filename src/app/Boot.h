// Start-up of the program: the engine, the shipped assets, the data hub; the headless boot report.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "online/AppInterface.h"

namespace corvane {

struct BootOptions {
    uint32_t seed = 20261223;
    float maxSeconds = 30.0f;  // simulated time allowed for start-up loading
    bool bot = false;          // asked to play a stage headless
    double uploadWaitSeconds = AppInterface::kQuitUploadWaitSeconds;  // real time allowed for the quit-time uploads
};

// Boots headless through the same first scene as a window (loading screen, data hub), passes the
// login scene as a player would (agreement, sign-in through the stand-in, the account step against
// the configured game server or offline, real-name check), pumps frames until the home scene shows its
// home panel, writes what it loaded and how the login went to `out`, quits and gives the quit-time
// uploads a bounded wait. Returns 0 when home was reached, 1 otherwise.
int RunHeadlessBoot(const BootOptions& options, std::ostream& out);

}  // namespace corvane

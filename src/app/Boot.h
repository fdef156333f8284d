// Start-up of the program: the engine, the shipped assets, the data hub; the headless boot report.
#pragma once
#include <cstdint>
#include <iosfwd>

namespace corvane {

struct BootOptions {
    uint32_t seed = 20261223;
    float maxSeconds = 30.0f;  // simulated time allowed for start-up loading
    bool bot = false;          // asked to play a stage headless
};

// Boots headless: registers the shipped assets, creates the data hub, pumps frames until the tables
// and icons are loaded, reads the stored profile, writes what it loaded to `out` and quits cleanly.
// Returns 0 when everything loaded, 1 otherwise.
int RunHeadlessBoot(const BootOptions& options, std::ostream& out);

}  // namespace corvane

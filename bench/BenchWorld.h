// The world the screen and profile benchmarks start from: an engine on a fixed seed, the shipped
// tables and icons loaded through ReadJson, and saves going to a private data folder removed at the end.
#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/Engine.h"

namespace corvane {
class ReadJson;
}  // namespace corvane

namespace corvane::bench {

class BenchWorld {
public:
    // `tag` names the data folder (/tmp/corvane-bench-<tag>-XXXXXX).
    BenchWorld(uint32_t seed, const char* tag);
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // Every table loaded (a benchmark skips itself otherwise).
    bool ready() const;

    platform::Engine engine;
    std::filesystem::path folder;
    ReadJson* tables = nullptr;
};

}  // namespace corvane::bench

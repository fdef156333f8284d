// A recorded run: what it needs to be played again. The seed, the digest of the tables it ran on, the
// profile it started from, the clock (the start date, and the frame time of every frame; the real time
// since start is their sum in a headless run), and every input the run received, frame by frame.
//
// File form (text, one item a line): "corvane-replay 1", then "key value" lines (seed, tables, start,
// stage, save), "dt <seconds> <count>" runs of equal frame times, and "e <frame> <kind> <x> <y> <value>"
// input events, with kind D/M/U (pointer down, move, up), T (a tap), S (the bot's stage unlock) or
// G (the expected gear for a stage).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::bot {

class InputTape {
public:
    static constexpr int kVersion = 1;

    struct Event {
        int64_t frame = 0;  // applied just before this frame runs (0 = the first frame)
        char kind = 'T';
        float x = 0, y = 0;
        int value = 0;
    };
    struct FrameRun {
        float dt = 0;
        int64_t count = 0;
    };

    uint32_t seed = 0;
    std::string tablesDigest;
    int64_t startTicks = 0;  // the local date and time when the run began (DateTime ticks)
    int stage = 1;
    std::string save;        // the stored save record the run started from ("" = a new profile)
    std::vector<FrameRun> frames;
    std::vector<Event> events;

    void AddFrame(float dt);
    void AddEvent(int64_t frame, char kind, float x, float y, int value = 0);
    int64_t frameCount() const;

    bool Write(const std::string& path, std::string& error) const;
    // Null with `error` set when the file cannot be read or is not a replay of this version.
    static std::optional<InputTape> Read(const std::string& path, std::string& error);

    // A digest of the shipped tables' files under the assets folder (their names and bytes).
    static std::string TablesDigest(const std::string& assetsRoot);
};

}  // namespace corvane::bot

/*
 * Gathers a run's frame times and inputs in memory, writes them as lines of text and parses them
 * back. Consecutive equal frame times collapse into one counted run, which keeps a fixed-step tape
 * short. Floats and the save record are encoded so that they come back from the file exactly. Read
 * stops at the first bad line and returns no partial tape. TablesDigest condenses the JSON tables
 * into one word that can be stored with the tape and compared before a replay.
 */
#include "app/bot/InputTape.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/WholeFile.h"

namespace corvane::bot {

namespace {

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The loop variable is unsigned because a negative char would index outside `digits`. Byte 74
    // becomes "4a".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Strict inverse of Hex: an odd length, an upper-case digit or any other character gives nullopt.
std::optional<std::string> Unhex(const std::string& text) {
    if (text.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
    }
    return out;
}

// Nine significant digits are enough to restore any finite float exactly; 0.02f is written as
// 0.0199999996 and reads back as the same value.
std::string Float(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

}  // namespace

void InputTape::AddFrame(float dt) {
    // The comparison is exact on purpose of the replay: 100 frames of one dt become a single run
    // with count 100, and the slightest difference starts a new run.
    if (!frames.empty() && frames.back().dt == dt) ++frames.back().count;
    else frames.push_back({dt, 1});
}

// Events are kept in call order and not sorted, so callers must add them by rising frame or Read
// will refuse the file.
void InputTape::AddEvent(int64_t frame, char kind, float x, float y, int value) {
    events.push_back({frame, kind, x, y, value});
}

int64_t InputTape::frameCount() const {
    int64_t n = 0;
    for (const auto& r : frames) n += r.count;
    return n;
}

bool InputTape::Write(const std::string& path, std::string& error) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write the replay file " + path;
        return false;
    }
    f << "corvane-replay " << kVersion << "\n";
    f << "seed " << seed << "\n";
    f << "tables " << tablesDigest << "\n";
    f << "start " << startTicks << "\n";
    f << "stage " << stage << "\n";
    // An empty save needs a visible mark, since reading a word with >> would fail on a line that
    // ends after the key.
    f << "save " << (save.empty() ? "-" : Hex(save)) << "\n";
    for (const auto& r : frames) f << "dt " << Float(r.dt) << " " << r.count << "\n";
    for (const auto& e : events)
        f << "e " << e.frame << " " << e.kind << " " << Float(e.x) << " " << Float(e.y) << " " << e.value << "\n";
    // The stream buffers its output, so a full disk may only show once it is flushed; testing
    // before this could report success too early.
    f.flush();
    if (!f) {
        error = "writing the replay file " + path + " failed";
        return false;
    }
    return true;
}

// After the header the keys may come in any order, and one that is absent leaves its field at the
// default. An unknown key is an error.
std::optional<InputTape> InputTape::Read(const std::string& path, std::string& error) {
    const platform::WholeFile file = platform::WholeFile::Read(path);
    if (!file) {
        error = "cannot read the replay file " + path;
        return std::nullopt;
    }
    std::istringstream f(file.text());
    InputTape tape;
    std::string line;
    int lineNo = 0;
    bool header = false;
    // Blank lines count towards lineNo, so the reported number matches what an editor shows.
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(f, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (!header) {
            int version = 0;
            if (key != "corvane-replay" || !(in >> version)) return bad("not a replay file");
            if (version != kVersion) return bad("replay version " + std::to_string(version) + " is not supported");
            header = true;
            continue;
        }
        if (key == "seed") {
            if (!(in >> tape.seed)) return bad("bad seed");
        } else if (key == "tables") {
            if (!(in >> tape.tablesDigest)) return bad("bad tables digest");
        } else if (key == "start") {
            if (!(in >> tape.startTicks)) return bad("bad start time");
        } else if (key == "stage") {
            if (!(in >> tape.stage)) return bad("bad stage");
        } else if (key == "save") {
            std::string hex;
            if (!(in >> hex)) return bad("bad save");
            if (hex != "-") {
                auto text = Unhex(hex);
                if (!text) return bad("bad save");
                tape.save = *text;
            }
        } else if (key == "dt") {
            FrameRun r;
            // A frame time must be above 0 and at most 1 second, and a run must hold at least one
            // frame.
            if (!(in >> r.dt >> r.count) || !(r.dt > 0) || r.dt > 1 || r.count <= 0) return bad("bad frame times");
            tape.frames.push_back(r);
        } else if (key == "e") {
            Event e;
            if (!(in >> e.frame >> e.kind >> e.x >> e.y >> e.value) || e.frame < 0 ||
                std::string("DMUTSG").find(e.kind) == std::string::npos)
                return bad("bad input event");
            // Equal frame numbers are fine, as several inputs can fall in one frame: 7, 7, 9
            // passes, 9, 7 does not.
            if (!tape.events.empty() && e.frame < tape.events.back().frame) return bad("input events out of order");
            tape.events.push_back(e);
        } else {
            return bad("unknown line '" + key + "'");
        }
    }
    // Reached without a header when the file is empty or holds only blank lines.
    if (!header) {
        error = path + ": not a replay file";
        return std::nullopt;
    }
    return tape;
}

std::string InputTape::TablesDigest(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(assetsRoot) / "tables", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and the hash depends on order, so the same tables could
    // otherwise digest differently.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
    auto mix = [&](const std::string& bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    for (const auto& p : files) {
        mix(p.filename().string());
        // The zero byte marks where the name ends; without it "ab" followed by "c" would hash like
        // "a" followed by "bc".
        mix(std::string(1, '\0'));
        mix(platform::WholeFile::Read(p).text());  // an unreadable table digests as empty
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
    return buf;
}

}  // namespace corvane::bot

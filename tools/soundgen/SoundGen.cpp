// corvane-soundgen: synthesises the game's sound effects and its two music loops into WAV files.
//
//   corvane-soundgen <output folder>
//
// Every sound is made here from oscillators, noise of a fixed seed and envelopes, so the same program
// writes the same bytes. 16-bit mono PCM at 22050 Hz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Buffer = std::vector<double>;

class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    double Next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return double(s_ & 0xFFFFFF) / double(0x800000) - 1.0;
    }

private:
    uint32_t s_;
};

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Buffer Silence(double seconds) { return Buffer(size_t(seconds * kRate), 0.0); }

// Adds a tone: frequency gliding from f0 to f1, attack/decay envelope, a few harmonics.
void Tone(Buffer& b, double start, double length, double f0, double f1, double gain, double attack, double decayRate,
          std::initializer_list<double> harmonics = {1.0}) {
    const size_t s0 = size_t(start * kRate), n = size_t(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = double(i) / kRate, u = t / length;
        const double f = f0 + (f1 - f0) * u;
        phase += kTau * f / kRate;
        double v = 0;
        int h = 1;
        for (double amp : harmonics) v += amp * std::sin(phase * h++);
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-decayRate * t) * (1.0 - u * u * u);
        b[s0 + i] += gain * env * v;
    }
}

// Adds filtered noise (one-pole low-pass, cutoff gliding) with an envelope.
void Hiss(Buffer& b, double start, double length, double cut0, double cut1, double gain, double attack, double decayRate,
          uint32_t seed) {
    Noise rnd(seed);
    const size_t s0 = size_t(start * kRate), n = size_t(length * kRate);
    double y = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const double t = double(i) / kRate, u = t / length;
        const double cut = cut0 + (cut1 - cut0) * u;
        const double a = 1.0 - std::exp(-kTau * cut / kRate);
        y += a * (rnd.Next() - y);
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-decayRate * t) * (1.0 - u);
        b[s0 + i] += gain * env * y;
    }
}

void Normalise(Buffer& b, double peak) {
    double m = 1e-9;
    for (double v : b) m = std::max(m, std::fabs(v));
    for (double& v : b) v = v / m * peak;
}

void WriteWav(const fs::path& path, const Buffer& b) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    const uint32_t dataBytes = uint32_t(b.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (double v : b) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(uint16_t(int16_t(s)));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

// --- the sounds -------------------------------------------------------------------------------------

Buffer TapButton() {  // a soft wooden click
    Buffer b = Silence(0.09);
    Tone(b, 0, 0.09, 1500, 1100, 0.8, 0.002, 45, {1.0, 0.3});
    Hiss(b, 0, 0.02, 6000, 3000, 0.25, 0.001, 120, 7);
    Normalise(b, 0.7);
    return b;
}

Buffer Shouji() {  // a monster is hit: a short thump with grit
    Buffer b = Silence(0.14);
    Tone(b, 0, 0.14, 220, 90, 0.9, 0.002, 28, {1.0, 0.4, 0.2});
    Hiss(b, 0, 0.08, 4000, 900, 0.6, 0.001, 40, 11);
    Normalise(b, 0.75);
    return b;
}

Buffer Gongji() {  // the sword flies off: a rising swish
    Buffer b = Silence(0.22);
    Hiss(b, 0, 0.22, 800, 5000, 0.9, 0.03, 6, 23);
    Tone(b, 0, 0.2, 600, 1500, 0.25, 0.02, 10, {1.0});
    Normalise(b, 0.6);
    return b;
}

Buffer GWsiwang() {  // a boss falls: a long falling groan over a rumble
    Buffer b = Silence(1.0);
    Tone(b, 0, 1.0, 420, 70, 0.8, 0.01, 2.5, {1.0, 0.5, 0.25, 0.12});
    Hiss(b, 0, 0.9, 1200, 150, 0.5, 0.01, 3, 31);
    Tone(b, 0.05, 0.6, 60, 40, 0.6, 0.005, 4, {1.0});
    Normalise(b, 0.8);
    return b;
}

Buffer Fuhuo() {  // revived: a bright rising arpeggio, C E G C
    Buffer b = Silence(0.9);
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) {
        const double f = NoteHz(notes[i]);
        Tone(b, i * 0.12, 0.9 - i * 0.12, f, f, 0.5, 0.005, 4, {1.0, 0.0, 0.25, 0.0, 0.1});
    }
    Normalise(b, 0.7);
    return b;
}

Buffer GetBooster() {  // a buff picked up: two quick upward chirps
    Buffer b = Silence(0.35);
    Tone(b, 0, 0.15, NoteHz(7), NoteHz(12), 0.6, 0.003, 12, {1.0, 0.2});
    Tone(b, 0.12, 0.23, NoteHz(12), NoteHz(19), 0.6, 0.003, 10, {1.0, 0.2});
    Normalise(b, 0.65);
    return b;
}

Buffer GetReward() {  // a reward shown: a sparkling chime with shimmer
    Buffer b = Silence(0.8);
    const int notes[] = {10, 14, 17, 22, 26};
    for (int i = 0; i < 5; ++i) {
        const double f = NoteHz(notes[i]);
        Tone(b, i * 0.07, 0.8 - i * 0.07, f, f, 0.4, 0.002, 5, {1.0, 0.0, 0.3});
    }
    Hiss(b, 0.05, 0.6, 7000, 9000, 0.08, 0.05, 3, 41);
    Normalise(b, 0.65);
    return b;
}

Buffer Upgrade() {  // a level-up: a little fanfare, three rising notes and a held chord
    Buffer b = Silence(0.75);
    const int notes[] = {-2, 2, 5};
    for (int i = 0; i < 3; ++i) {
        const double f = NoteHz(notes[i]);
        Tone(b, i * 0.1, 0.12, f, f, 0.45, 0.005, 6, {1.0, 0.45, 0.25, 0.12});
    }
    for (int n : {5, 9, 12}) Tone(b, 0.3, 0.45, NoteHz(n), NoteHz(n), 0.3, 0.01, 3, {1.0, 0.4, 0.2});
    Normalise(b, 0.7);
    return b;
}

Buffer Dazhao() {  // the great strike: a whoosh into a deep boom
    Buffer b = Silence(1.1);
    Hiss(b, 0, 0.5, 300, 6000, 0.7, 0.3, 1, 53);
    Tone(b, 0.45, 0.65, 90, 35, 1.0, 0.003, 4, {1.0, 0.5, 0.3});
    Hiss(b, 0.45, 0.5, 2500, 200, 0.6, 0.002, 6, 59);
    Normalise(b, 0.85);
    return b;
}

// A loop of `bars` bars of 4 beats at `bpm`; each note ends inside the loop, so it joins seamlessly.
struct Song {
    double bpm;
    int bars;
    double beat() const { return 60.0 / bpm; }
    double length() const { return beat() * 4 * bars; }
};

Buffer StationBgMusic() {  // the stage: driving, A minor, 128 bpm
    const Song s{128, 4};
    Buffer b = Silence(s.length());
    const int roots[] = {0, -4, -7, -5};  // Am F C G (from A)
    for (int bar = 0; bar < s.bars; ++bar) {
        const double t0 = bar * 4 * s.beat();
        const int r = roots[bar];
        for (int e = 0; e < 8; ++e)  // eighth-note bass
            Tone(b, t0 + e * s.beat() / 2, s.beat() / 2 * 0.9, NoteHz(r - 24), NoteHz(r - 24), 0.35, 0.004, 6, {1.0, 0.5, 0.2});
        const int arp[] = {0, 3, 7, 12, 7, 3, 0, 7};
        for (int e = 0; e < 8; ++e) {
            const int n = r + arp[e] + (bar % 2 ? 0 : 0);
            Tone(b, t0 + e * s.beat() / 2, s.beat() / 2 * 0.95, NoteHz(n), NoteHz(n), 0.16, 0.003, 9, {1.0, 0.0, 0.3});
        }
        for (int q = 0; q < 4; ++q) {  // kick on every beat, hat on the off-beats
            Tone(b, t0 + q * s.beat(), 0.18, 120, 45, 0.5, 0.002, 18, {1.0});
            Hiss(b, t0 + q * s.beat() + s.beat() / 2, 0.05, 8000, 6000, 0.12, 0.001, 60, 61 + uint32_t(bar * 4 + q));
        }
    }
    Normalise(b, 0.6);
    return b;
}

Buffer MainBgMusic() {  // home: calm, C major pads with a gentle melody, 84 bpm
    const Song s{84, 4};
    Buffer b = Silence(s.length());
    const int chords[4][3] = {{3, 7, 10}, {-2, 3, 7}, {0, 5, 8}, {-2, 2, 5}};  // C Am F G (from A)
    const int melody[16] = {15, 14, 10, 12, 10, 7, 10, 12, 12, 15, 17, 15, 14, 12, 10, 10};
    for (int bar = 0; bar < s.bars; ++bar) {
        const double t0 = bar * 4 * s.beat();
        for (int n : chords[bar])
            Tone(b, t0, 4 * s.beat() * 0.98, NoteHz(n - 12), NoteHz(n - 12), 0.16, 0.4, 0.4, {1.0, 0.3, 0.1});
        Tone(b, t0, 4 * s.beat() * 0.95, NoteHz(chords[bar][0] - 24), NoteHz(chords[bar][0] - 24), 0.2, 0.05, 0.6, {1.0, 0.3});
        for (int q = 0; q < 4; ++q) {
            const int n = melody[bar * 4 + q];
            Tone(b, t0 + q * s.beat(), s.beat() * 0.95, NoteHz(n), NoteHz(n), 0.14, 0.01, 3, {1.0, 0.0, 0.2, 0.0, 0.05});
        }
    }
    Normalise(b, 0.55);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-soundgen <output folder>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::pair<const char*, std::function<Buffer()>> sounds[] = {
        {"dazhao", Dazhao},       {"fuhuo", Fuhuo},        {"getBooster", GetBooster},
        {"getReward", GetReward}, {"gongji", Gongji},      {"GWsiwang", GWsiwang},
        {"shouji", Shouji},       {"tapButton", TapButton}, {"upgrade", Upgrade},
        {"StationBgMusic", StationBgMusic}, {"MainBgMusic", MainBgMusic},
    };
    try {
        for (const auto& [name, make] : sounds) {
            const Buffer b = make();
            WriteWav(dir / (std::string(name) + ".wav"), b);
            std::printf("%s.wav  %.2f s\n", name, double(b.size()) / kRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

// corvane-soundgen: synthesises the game's sound effects (WAV) and its three music loops (Ogg Vorbis).
//
//   corvane-soundgen <output folder>
//
// Every sound is made here from oscillators, noise of a fixed seed and envelopes, so the same program
// writes the same bytes. Mono at 22050 Hz: effects as 16-bit PCM, loops encoded with libvorbis.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <stdexcept>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr float kMusicQuality = 0.4f;  // Vorbis quality, -0.1..1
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

// --- the music --------------------------------------------------------------------------------------
//
// A loop is a list of sections, each a chord progression of one chord a bar, played by a bass, a pad
// or an arpeggio, drums and a lead line walked from the chord's notes by a seeded random. Notes that ring
// past the loop's end are folded back onto its start, so the join cannot be heard.

struct Chord {
    int root;    // semitones from A4
    bool minor;
};

struct Section {
    std::vector<Chord> bars;
    bool drums;      // kick and hat
    bool arpeggio;   // eighth-note arpeggio (else held pads)
    double lead;     // gain of the lead line (0: none)
    int leadOctave;  // semitones added to the lead's notes
};

struct Song {
    double bpm;
    std::vector<Section> sections;
    uint32_t seed;
    double beat() const { return 60.0 / bpm; }
    int bars() const {
        int n = 0;
        for (const Section& s : sections) n += int(s.bars.size());
        return n;
    }
    double length() const { return beat() * 4 * bars(); }
};

std::vector<int> ChordNotes(Chord c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}; }

// Renders past the end by `tail` seconds, then adds that tail onto the start of the loop.
Buffer FoldedLoop(double length, double tail, const std::function<void(Buffer&)>& play) {
    Buffer b = Silence(length + tail);
    play(b);
    const size_t n = size_t(length * kRate);
    for (size_t i = n; i < b.size(); ++i) b[i - n] += b[i];
    b.resize(n);
    return b;
}

Buffer Compose(const Song& song, double peak) {
    const double beat = song.beat();
    Buffer b = FoldedLoop(song.length(), 3.0, [&](Buffer& out) {
        Noise rnd(song.seed);
        int bar = 0;
        int degree = 1;  // the lead's place among the chord's notes, walked a step at a time
        for (const Section& sec : song.sections) {
            for (const Chord& chord : sec.bars) {
                const double t0 = bar * 4 * beat;
                const std::vector<int> tones = ChordNotes(chord);
                // Bass: root on the beat, fifth on the last eighth.
                for (int e = 0; e < 8; ++e) {
                    const int n = (e == 7 ? tones[2] : tones[0]) - 24;
                    const double g = e % 2 ? 0.22 : 0.32;
                    Tone(out, t0 + e * beat / 2, beat / 2 * 0.9, NoteHz(n), NoteHz(n), g, 0.004, 6, {1.0, 0.5, 0.2});
                }
                if (sec.arpeggio) {
                    const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
                    for (int e = 0; e < 8; ++e) {
                        const int n = tones[size_t(order[e])] + (e >= 4 ? 12 : 0);
                        Tone(out, t0 + e * beat / 2, beat / 2 * 0.95, NoteHz(n), NoteHz(n), 0.12, 0.003, 9, {1.0, 0.0, 0.3});
                    }
                } else {
                    for (int n : tones)
                        Tone(out, t0, 4 * beat * 1.1, NoteHz(n - 12), NoteHz(n - 12), 0.12, 0.35, 0.45, {1.0, 0.3, 0.1});
                }
                if (sec.drums) {
                    for (int q = 0; q < 4; ++q) {
                        Tone(out, t0 + q * beat, 0.18, 120, 45, 0.5, 0.002, 18, {1.0});
                        Hiss(out, t0 + q * beat + beat / 2, 0.05, 8000, 6000, 0.1, 0.001, 60, song.seed + uint32_t(bar * 4 + q));
                        if (q % 2 == 1) Hiss(out, t0 + q * beat, 0.12, 3000, 1500, 0.18, 0.001, 25, song.seed * 3 + uint32_t(bar));
                    }
                }
                if (sec.lead > 0) {
                    // Quarter notes, now and then a pair of eighths or a rest; the bar's last note is held.
                    double t = 0;
                    while (t < 4 - 1e-9) {
                        const double r = (rnd.Next() + 1) / 2;
                        double len = r < 0.2 && t < 3 ? 0.5 : 1.0;
                        if (t >= 3) len = 4 - t;
                        if (r > 0.9 && t > 0) {  // a rest
                            t += len;
                            continue;
                        }
                        const double step = rnd.Next();
                        degree += step > 0.35 ? 1 : step < -0.35 ? -1 : 0;
                        degree = std::clamp(degree, 0, 5);
                        const int n = tones[size_t(degree % 3)] + 12 * (degree / 3) + sec.leadOctave;
                        Tone(out, t0 + t * beat, len * beat * 0.92, NoteHz(n), NoteHz(n), sec.lead, 0.01, 2.5,
                             {1.0, 0.0, 0.2, 0.0, 0.05});
                        t += len;
                    }
                }
                ++bar;
            }
        }
    });
    Normalise(b, peak);
    return b;
}

const Chord Am{0, true}, F{-4, false}, C{3, false}, G{-2, false}, Dm{-7, true}, Em{-5, true}, E{-5, false};

Buffer StationBgMusic() {  // the stage: driving, A minor, 128 bpm, 32 bars (60 s)
    const Song s{128,
                 {{{Am, F, C, G, Am, F, C, G}, true, true, 0.0, 0},
                  {{Am, F, C, G, Am, F, C, E}, true, true, 0.13, 12},
                  {{Dm, Am, Dm, Am, F, G, E, E}, false, true, 0.12, 12},
                  {{Am, F, C, G, Dm, F, E, E}, true, true, 0.14, 12}},
                 61};
    return Compose(s, 0.6);
}

Buffer MainBgMusic() {  // home: calm, C major pads and a gentle melody, 84 bpm, 24 bars (69 s)
    const Song s{84,
                 {{{C, Am, F, G, C, Am, F, G}, false, false, 0.14, 12},
                  {{F, G, Em, Am, F, G, C, C}, false, true, 0.13, 12},
                  {{C, Am, F, G, F, G, C, C}, false, false, 0.12, 12}},
                 7};
    return Compose(s, 0.55);
}

Buffer LoginBgMusic() {  // the title: wide and hopeful, 96 bpm, 24 bars (60 s)
    const Song s{96,
                 {{{F, C, G, Am, F, C, G, G}, false, false, 0.0, 0},
                  {{F, C, G, Am, F, C, G, G}, false, false, 0.13, 12},
                  {{Dm, F, C, G, Dm, F, G, C}, true, true, 0.12, 24}},
                 19};
    return Compose(s, 0.55);
}

// --- Ogg Vorbis ------------------------------------------------------------------------------------

// Encodes a mono buffer as Ogg Vorbis. The stream serial number is fixed, so the bytes depend only on
// the samples and the encoder.
void WriteOgg(const fs::path& path, const Buffer& b, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) throw std::runtime_error("vorbis encoder refused its setup");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "corvane-soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x636f7276);

    std::vector<uint8_t> out;
    ogg_page og;
    auto page = [&] {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og) != 0) page();

    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) page();
            }
        }
    };
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < b.size(); at += kChunk) {
        const size_t n = std::min(kChunk, b.size() - at);
        float** in = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i) in[0][i] = float(std::clamp(b[at + i], -1.0, 1.0));
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) page();

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);

    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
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
    // Effects stay WAV: short, and ready without decoding. The loops are Vorbis to keep the download small.
    const std::pair<const char*, std::function<Buffer()>> effects[] = {
        {"dazhao", Dazhao},       {"fuhuo", Fuhuo},        {"getBooster", GetBooster},
        {"getReward", GetReward}, {"gongji", Gongji},      {"GWsiwang", GWsiwang},
        {"shouji", Shouji},       {"tapButton", TapButton}, {"upgrade", Upgrade},
    };
    const std::pair<const char*, std::function<Buffer()>> loops[] = {
        {"StationBgMusic", StationBgMusic}, {"MainBgMusic", MainBgMusic}, {"LoginBgMusic", LoginBgMusic},
    };
    try {
        for (const auto& [name, make] : effects) {
            const Buffer b = make();
            WriteWav(dir / (std::string(name) + ".wav"), b);
            std::printf("%s.wav  %.2f s\n", name, double(b.size()) / kRate);
        }
        for (const auto& [name, make] : loops) {
            const Buffer b = make();
            WriteOgg(dir / (std::string(name) + ".ogg"), b, kMusicQuality);
            std::printf("%s.ogg  %.2f s\n", name, double(b.size()) / kRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvane-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

/*
 * Reads just enough of a WAV or Ogg file to describe it as a clip. Decode picks a parser by the
 * first four bytes; the parser fills a Format with channels, rate and frame count, or sets an
 * error text and returns false. Decode then divides frames by rate to get the length and moves the
 * file bytes into the clip without decoding a sample.
 */
#include "platform/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane::platform {

namespace {

// Built by shifts, so host byte order and alignment don't matter: bytes 44 AC (hex) give 0xAC44,
// or 44100. The caller must have checked that the bytes exist.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Le64(const uint8_t* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

struct Format {
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;
};

// RIFF chunks: "fmt " gives channels, rate and frame size; "data" gives the byte count. A data size
// beyond the end of the file (streams written without a final size) counts only the bytes present.
bool ParseWav(const std::vector<uint8_t>& b, Format& f, std::string& err) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        err = "not a RIFF/WAVE file";
        return false;
    }
    int blockAlign = 0;
    bool haveFmt = false;
    size_t pos = 12;
    // Needs a whole 8-byte chunk header, which also keeps the subtraction for `avail` from
    // wrapping below zero.
    while (pos + 8 <= b.size()) {
        const uint8_t* c = b.data() + pos;
        uint64_t size = Le32(c + 4);
        size_t body = pos + 8;
        uint64_t avail = b.size() - body;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                err = "WAV format chunk is too short";
                return false;
            }
            f.channels = Le16(b.data() + body + 2);
            f.frequency = int(Le32(b.data() + body + 4));
            blockAlign = Le16(b.data() + body + 12);
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFmt) {
                err = "WAV data chunk comes before its format chunk";
                return false;
            }
            // The frame size is the divisor below and the rate is the divisor in Decode, so
            // neither may be zero.
            if (f.channels <= 0 || f.frequency <= 0 || blockAlign <= 0) {
                err = "WAV format chunk has no channels, rate or frame size";
                return false;
            }
            // With 4-byte frames, a declared size of 400 and only 200 bytes present, this gives 50
            // frames.
            f.frames = int64_t(std::min(size, avail) / uint64_t(blockAlign));
            return true;
        }
        // A 5-byte chunk moves `pos` by 8 + 5 + 1 = 14. Clamping to `avail` lets an oversized
        // chunk end the loop.
        pos = body + size_t(std::min(size, avail)) + (size & 1);  // chunks are padded to even sizes
    }
    err = haveFmt ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

// Ogg: the first page carries the codec's identification header (channels, rate); the granule
// position of the last page is the stream's length in sample frames (for Opus, at 48 kHz after the
// pre-skip).
bool ParseOgg(const std::vector<uint8_t>& b, Format& f, std::string& err) {
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
        err = "not an Ogg file";
        return false;
    }
    // Byte 26 counts the entries of the segment table, which starts at byte 27; the first packet
    // follows that table.
    size_t segments = b[26];
    size_t packet = 27 + segments;
    // 19 bytes cover every header read below; the furthest, the Vorbis rate, ends at offset 15.
    if (packet + 19 > b.size()) {
        err = "Ogg file ends inside its first page";
        return false;
    }
    const uint8_t* p = b.data() + packet;
    int64_t preSkip = 0;
    bool opus = false;
    if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        f.channels = p[11];
        f.frequency = int(Le32(p + 12));
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        opus = true;
        f.channels = p[9];
        preSkip = Le16(p + 10);
        f.frequency = 48000;  // Opus granule positions always count 48 kHz frames
    } else {
        err = "Ogg stream is neither Vorbis nor Opus";
        return false;
    }
    if (f.channels <= 0 || f.frequency <= 0) {
        err = "Ogg header has no channels or rate";
        return false;
    }
    // Walks backwards from the last offset where a 27-byte page header fits (73 in a 100-byte
    // file), so the first hit is the last page. The zero version byte helps rule out "OggS"
    // occurring by chance in packet data.
    for (size_t i = b.size() - 27 + 1; i-- > 0;) {
        if (std::memcmp(b.data() + i, "OggS", 4) != 0 || b[i + 4] != 0) continue;
        int64_t granule = int64_t(Le64(b.data() + i + 6));
        if (granule < 0) continue;  // -1: no packet ends on this page
        // For Opus, a granule of 48312 with a pre-skip of 312 leaves 48000 frames, one second.
        f.frames = opus ? std::max<int64_t>(0, granule - preSkip) : granule;
        return true;
    }
    err = "Ogg file has no page with a sample position";
    return false;
}

}  // namespace

// The frame count follows from the clamped length: 1.5 s at 44100 gives 66150. `length_` must stay
// declared before `samples_`, as members initialise in that order.
AudioClip::AudioClip(std::string name, float lengthSeconds, int channels, int frequency)
    : Asset(std::move(name)),
      length_(lengthSeconds < 0 ? 0 : lengthSeconds),
      channels_(channels),
      frequency_(frequency),
      samples_(int64_t(std::llround(double(length_) * frequency))) {}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::vector<uint8_t> bytes, std::string path,
                                             std::string* error) {
    Format f;
    std::string err;
    bool ok = false;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        ok = ParseWav(bytes, f, err);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        ok = ParseOgg(bytes, f, err);
    else
        err = "not a WAV or Ogg file";
    if (!ok) {
        if (error) *error = err;
        return nullptr;
    }
    auto clip =
        std::make_shared<AudioClip>(std::move(name), float(double(f.frames) / f.frequency), f.channels, f.frequency);
    // Replaces the constructor's count, derived from a length rounded to float, with the exact one
    // from the file.
    clip->samples_ = f.frames;
    clip->path_ = std::move(path);
    clip->encoded_ = std::move(bytes);
    return clip;
}

}  // namespace corvane::platform

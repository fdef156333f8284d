// Audio clips: length and format from WAV and Ogg headers, and bad files failing cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AssetCatalogue.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"

using namespace corvane::platform;
namespace fs = std::filesystem;

namespace {

// Appends the low 16 bits with the least significant byte first, the order in which both WAV and
// Ogg store integers. The casts drop the higher bits, so 22050 (0x5622) goes in as 22 56.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so t must have at least four; that is why "fmt
// " carries its trailing space.
void PutTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A PCM WAV with `frames` silent frames; an odd-sized chunk before "fmt " checks the padding rule.
std::vector<uint8_t> Wav(int channels, int rate, int bits, int frames, bool extraChunk = false, bool withData = true) {
    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4.
    const int align = channels * bits / 8;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // size: readers must not rely on it
    PutTag(b, "WAVE");
    if (extraChunk) {
        PutTag(b, "LIST");
        // The size leaves out the pad byte, so a reader that skips 3 bytes instead of 4 lands on
        // the zero and no longer finds "fmt " where it looks.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes + 1 pad
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    // Format 1 is plain PCM. The six fields from here to the bit depth add up to the 16 bytes
    // announced above.
    Put16(b, 1);
    Put16(b, uint32_t(channels));
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(rate * align));
    Put16(b, uint32_t(align));
    Put16(b, uint32_t(bits));
    if (withData) {
        PutTag(b, "data");
        Put32(b, uint32_t(frames * align));
        b.resize(b.size() + size_t(frames * align), 0);
    }
    return b;
}

// One Ogg page: header + one-segment-per-255-bytes lacing + body.
void OggPage(std::vector<uint8_t>& b, uint64_t granule, uint32_t seq, const std::vector<uint8_t>& body) {
    PutTag(b, "OggS");
    b.push_back(0);  // version
    // Flag 2 marks the page that begins the stream, so it belongs on sequence 0.
    b.push_back(seq == 0 ? 2 : 0);
    Put32(b, uint32_t(granule));
    Put32(b, uint32_t(granule >> 32));
    Put32(b, 0x1234);  // serial
    Put32(b, seq);
    Put32(b, 0);  // crc (not checked by a header reader)
    std::vector<uint8_t> lacing;
    size_t left = body.size();
    // A segment shorter than 255 ends the packet, so the loop runs at least once and a body that
    // is a multiple of 255 gets a closing 0. 300 bytes become 255, 45. The count below is one
    // byte, which limits a body to 65024 bytes.
    do {
        size_t n = std::min<size_t>(left, 255);
        lacing.push_back(uint8_t(n));
        left -= n;
        if (n < 255) break;
    } while (true);
    b.push_back(uint8_t(lacing.size()));
    b.insert(b.end(), lacing.begin(), lacing.end());
    b.insert(b.end(), body.begin(), body.end());
}

// Only the 30-byte identification packet is meaningful; the later bodies are filler. The length
// has to come from the last page with a usable granule: 88200 / 44100 Hz = 2 s. Taking the very
// last page instead would read all ones as a position.
std::vector<uint8_t> OggVorbis(int channels, int rate, uint64_t lastGranule) {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, uint8_t(channels)};
    Put32(id, uint32_t(rate));
    id.resize(30, 0);
    std::vector<uint8_t> b;
    OggPage(b, 0, 0, id);
    OggPage(b, 4096, 1, std::vector<uint8_t>(300, 7));
    OggPage(b, lastGranule, 2, std::vector<uint8_t>(40, 9));
    OggPage(b, ~uint64_t(0), 3, std::vector<uint8_t>(10, 1));  // no packet ends here
    return b;
}

// The final granule includes the pre-skip, so the playable length is the difference: 48312 - 312 =
// 48000 samples, or 1 s at 48 kHz.
std::vector<uint8_t> OggOpus(int channels, int preSkip, uint64_t lastGranule) {
    std::vector<uint8_t> id = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, uint8_t(channels)};
    Put16(id, uint32_t(preSkip));
    Put32(id, 44100);  // the input rate; lengths count 48 kHz regardless
    id.resize(19, 0);
    std::vector<uint8_t> b;
    OggPage(b, 0, 0, id);
    OggPage(b, lastGranule, 1, std::vector<uint8_t>(50, 3));
    return b;
}

TEST(AssetAudioTest, HeadersGiveLengthAndFormat) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        double length;
        int channels, rate;
        int64_t frames;
    };
    // Lengths are frames over rate: 11025 / 22050 = 0.5 and 2000 / 8000 = 0.25.
    std::vector<Case> cases = {
        {"wav 16-bit stereo", Wav(2, 22050, 16, 11025), 0.5, 2, 22050, 11025},
        {"wav 8-bit mono after a padded chunk", Wav(1, 8000, 8, 2000, true), 0.25, 1, 8000, 2000},
        {"ogg vorbis", OggVorbis(2, 44100, 88200), 2.0, 2, 44100, 88200},
        {"ogg opus", OggOpus(1, 312, 48000 + 312), 1.0, 1, 48000, 48000},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto clip = AudioClip::Decode("shouji", c.bytes, "x", &err);
        ASSERT_NE(clip, nullptr) << err;
        EXPECT_EQ(clip->name(), "shouji");
        EXPECT_NEAR(clip->length(), c.length, 1e-6);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.frames);
        // The clip keeps the whole file byte for byte, headers included, not just the samples.
        EXPECT_EQ(clip->encoded(), c.bytes);
    }
}

TEST(AssetAudioTest, BrokenHeadersAreRefused) {
    std::vector<uint8_t> truncatedData = Wav(1, 8000, 16, 8000);
    truncatedData.resize(truncatedData.size() - 8000);  // claims 1 s, holds 0.5 s
    std::string err;
    auto half = AudioClip::Decode("half", truncatedData, "", &err);
    ASSERT_NE(half, nullptr) << err;
    // The bytes present decide the length, not the size field: 8000 bytes / 2 per frame = 4000
    // frames, at 8000 Hz.
    EXPECT_NEAR(half->length(), 0.5, 1e-6);

    // A zero rate would leave the length as a division by zero.
    std::vector<uint8_t> zeroRate = Wav(1, 0, 16, 10);
    std::vector<uint8_t> noData = Wav(1, 8000, 16, 0, false, false);
    std::vector<uint8_t> oggCut = OggVorbis(1, 8000, 8000);
    // The page header takes 27 bytes and its lacing one, so two bytes of the packet survive.
    oggCut.resize(30);
    std::vector<uint8_t> notVorbis = OggVorbis(1, 8000, 8000);
    // The packet starts at offset 28 with its type byte, which puts the 'v' at 29.
    notVorbis[29] = 'X';  // "vorbis" -> "Xorbis"
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"riff without wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"zero rate", zeroRate},
        {"no data chunk", noData},
        {"ogg cut inside first page", oggCut},
        {"ogg of another codec", notVorbis},
    };
    for (auto& [what, bytes] : bad) {
        // Cleared for each case, so a message left by the one before cannot satisfy the check
        // below.
        err.clear();
        EXPECT_EQ(AudioClip::Decode("x", bytes, "", &err), nullptr) << what;
        EXPECT_FALSE(err.empty()) << what;
    }
}

TEST(AssetAudioTest, CatalogueLoadsClipsByKey) {
    Engine engine{1};
    engine.log().SetConsole(false);
    std::string tmpl = (fs::temp_directory_path() / "corvane-audio-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in tmpl, which from here on is the real
    // folder.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // Multiplying first keeps the integer division exact: 132300 / 10 = 13230 frames, or 0.3 s.
    auto wav = Wav(1, 44100, 16, 44100 * 3 / 10);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(fs::path(tmpl) / "shouji.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), long(wav.size()));
    std::ofstream(fs::path(tmpl) / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    auto& cat = engine.System<AssetCatalogue>();
    cat.SetAssetsRoot(tmpl);
    // Registration counts the broken file too; its contents matter only when the key is loaded.
    EXPECT_EQ(cat.RegisterFolder(".", AssetKind::Audio, ".wav"), 2);
    AssetHandle ok = Assets::Load<AudioClip>("shouji");
    AssetHandle bad = Assets::Load<AudioClip>("broken");
    engine.Step();
    ASSERT_TRUE(ok->Succeeded()) << ok->Error();
    EXPECT_NEAR(ok->Result<AudioClip>()->length(), 0.3, 1e-6);
    EXPECT_EQ(ok->Result<AudioClip>()->path(), (fs::path(tmpl) / "shouji.wav").string());
    EXPECT_EQ(bad->Status(), AssetStatus::Failed);
    EXPECT_NE(bad->Error().find("\"broken\""), std::string::npos) << bad->Error();
    // Factories take clips at once.
    EXPECT_EQ(cat.LoadNow<AudioClip>("shouji"), ok->Result<AudioClip>());
    fs::remove_all(tmpl);
}

}  // namespace

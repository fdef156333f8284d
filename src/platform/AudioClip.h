// A sound clip: name, length in seconds and format, read from a WAV or Ogg (Vorbis/Opus) header. The
// encoded file bytes are kept so a mixer can decode them; the catalogue itself decodes no samples.
//
//   std::string err;
//   auto clip = AudioClip::Decode("shouji", bytes, "sounds/shouji.wav", &err);   // null + err when bad
//   float seconds = clip->length();
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"

namespace corvane::platform {

class AudioClip : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Audio;

    // A clip described in code (tests, generated sounds): no file behind it.
    AudioClip(std::string name, float lengthSeconds, int channels = 1, int frequency = 44100);
    AssetKind kind() const override { return kKind; }

    float length() const { return length_; }  // seconds
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }                      // sample frames per second
    int64_t samples() const { return samples_; }                      // sample frames per channel
    const std::string& path() const { return path_; }                 // the file it came from, if any
    const std::vector<uint8_t>& encoded() const { return encoded_; }  // that file's bytes

    // Reads the header of a WAV (RIFF/WAVE) or Ogg file, told apart by their first bytes. On failure
    // returns null and, when `error` is given, says why.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::vector<uint8_t> bytes, std::string path,
                                             std::string* error);

private:
    float length_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t samples_ = 0;
    std::string path_;
    std::vector<uint8_t> encoded_;
};

}  // namespace corvane::platform

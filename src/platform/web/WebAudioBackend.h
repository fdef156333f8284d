// The sound output of the browser build: voices played through OpenAL, which the browser gives on its
// Web Audio. A page may make no sound before the player's first gesture: Resume() (called on every
// pointer release and key release, so the login's first tap) starts the output once. Each clip is
// decoded once, the first time it plays (Ogg Vorbis with stb_vorbis, 8- and 16-bit PCM WAV with our own
// reader), into one buffer every voice that plays it shares (DecodedClips). Many voices sound at once
// (kVoices; past that a new voice is dropped).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/DecodedClips.h"

namespace corvane::platform::web {

class WebAudioBackend : public AudioBackend {
public:
    static constexpr int kVoices = 48;

    WebAudioBackend();
    ~WebAudioBackend() override;

    // Opens the output; false with the reason when the page has none (the game then runs silent).
    bool Open(std::string* error = nullptr);
    bool isOpen() const { return device_ != nullptr; }
    // After a player's gesture: lets a suspended output start.
    void Resume();
    bool running() const;

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
              float startSeconds) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool paused) override;

    int voicesSounding() const;
    size_t decodedClips() const { return buffers_.size(); }

    // 16-bit samples, interleaved, of a whole clip file; false with the reason when it is not one we read.
    struct Pcm {
        int channels = 0;
        int frequency = 0;
        std::vector<int16_t> samples;
    };
    static bool DecodeClip(const std::vector<uint8_t>& file, Pcm& out, std::string& error);

private:
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    int SlotOf(int voice) const;

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    bool paused_ = false;
    DecodedClips<unsigned> buffers_;  // 0: undecodable, stays silent
    struct Slot {
        unsigned source = 0;
        int voice = 0;
        bool held = false;  // paused with the page, to go on when it shows again
    };
    std::vector<Slot> slots_;
};

}  // namespace corvane::platform::web

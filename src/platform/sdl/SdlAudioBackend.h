// The sound output of the window build: voices played through SDL2_mixer. Each clip's file bytes are
// decoded once (the first time it plays) and shared by every voice that plays it; a clip that
// cannot be decoded is logged with its name once and stays silent. Many voices sound at once (64;
// past that a new voice is dropped). A voice always starts at the clip's beginning: a voice moved to
// this output while playing (AudioSystem::SetBackend) restarts its clip.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"

struct Mix_Chunk;

namespace corvane::platform::sdl {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 64;

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;

    // Opens the audio device (the SDL audio driver may be chosen with SDL_AUDIODRIVER, e.g. "disk").
    // False, with the reason, when there is no sound output: the game then runs silent.
    bool Open(std::string* error = nullptr);
    bool isOpen() const { return open_; }

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
              float startSeconds) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool paused) override;

    int voicesSounding() const;
    size_t decodedClips() const { return chunks_.size(); }
    // Clips the mixer could not decode (they play as silence).
    size_t silentClips() const {
        size_t n = 0;
        for (const auto& [clip, decoded] : chunks_) n += decoded.chunk == nullptr;
        return n;
    }

private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(int voice) const;

    bool open_ = false;
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // null: undecodable, stays silent
    };
    std::map<const AudioClip*, Decoded> chunks_;
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
};

}  // namespace corvane::platform::sdl

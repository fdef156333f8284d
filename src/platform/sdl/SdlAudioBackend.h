// The sound output of the window build: voices played through SDL2_mixer, each clip decoded once into
// a chunk its voices share (DecodedClips). Many voices sound at once (64;
// past that a new voice is dropped). A voice always starts at the clip's beginning: a voice moved to
// this output while playing (AudioSystem::SetBackend) restarts its clip.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/DecodedClips.h"

struct Mix_Chunk;

namespace corvane::platform::sdl {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 64;

    SdlAudioBackend();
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
    size_t silentClips() const { return chunks_.silent(); }

private:
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(int voice) const;

    bool open_ = false;
    DecodedClips<Mix_Chunk*> chunks_;  // null: undecodable, stays silent
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
};

}  // namespace corvane::platform::sdl

/*
 * Plays numbered voices on SDL_mixer channels. Play fetches the clip's shared chunk, starts it on
 * a free channel and records the voice in channelVoice_, which Stop and SetVolume search to find
 * that channel again. Open must succeed first, since until then Play returns without doing
 * anything.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/AudioClip.h"
#include "platform/Log.h"

namespace corvane::platform::sdl {

SdlAudioBackend::SdlAudioBackend() : chunks_(Mix_FreeChunk) {}

// Order matters: channels halt before their chunks are freed, and the chunks go while the mixer is
// still open.
SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.Clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    return chunks_.For(clip, [](const AudioClip& c, std::string& why) -> Mix_Chunk* {
        if (c.encoded().empty()) {
            why = "no file data";
            return nullptr;
        }
        // The stream reads the clip's bytes in place without copying them; the 1 makes the loader
        // close it, even on failure.
        SDL_RWops* rw = SDL_RWFromConstMem(c.encoded().data(), int(c.encoded().size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) why = Mix_GetError();
        return chunk;
    });
}

int SdlAudioBackend::ChannelOf(int voice) const {
    for (int c = 0; c < kChannels; ++c)
        if (channelVoice_[size_t(c)] == voice) return c;
    return -1;
}

void SdlAudioBackend::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                           float /*startSeconds*/) {
    if (!open_ || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // Channel -1 picks the first free one; a loop count of -1 repeats forever, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // every channel busy: this voice is dropped
    channelVoice_[size_t(channel)] = voice;
    // The clamped volume scales to 0..128, so 0.3 gives 38.4, rounded to 38.
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Stop(int voice) {
    const int c = ChannelOf(voice);
    if (c < 0) return;
    // Zero marks the channel as having no voice, so later lookups miss it.
    channelVoice_[size_t(c)] = 0;
    Mix_HaltChannel(c);
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    const int c = ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// Paused channels still count as playing.
int SdlAudioBackend::voicesSounding() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace corvane::platform::sdl

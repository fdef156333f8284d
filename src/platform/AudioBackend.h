// What a sound output must do for the audio system: start, stop and re-level voices. The headless
// build uses the null backend (silence); the window build plugs in a mixer.
//
// A voice is one playing of one source, named by an id the audio system hands out; the backend never
// sees components. Timing (position, end of a clip) is kept by the audio system on the engine's clock,
// so a backend only has to make the sound.
#pragma once
#include <memory>

namespace corvane::platform {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `startSeconds` into it; `volume` is 0..1.
    virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                      float startSeconds) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Holds every voice where it is (the window lost focus) or lets them go on; nothing by default.
    virtual void SetPaused(bool /*paused*/) {}
};

class NullAudioBackend : public AudioBackend {
public:
    void Play(int, const std::shared_ptr<const AudioClip>&, float, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
};

}  // namespace corvane::platform

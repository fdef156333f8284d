// A component that plays an audio clip: volume, loop, play-on-enable, Play/Stop/isPlaying, position.
//
// With playOnAwake set (the default) the source starts each time it becomes active and enabled, which is
// how a pooled sound plays on every spawn; give the clip in the constructor so it is there by then:
//   go->AddComponent<AudioSource>(clip);                    // plays when active
//   go->AddComponent<AudioSource>(music, true, /*loop*/ true);
// Disabling or deactivating stops it. Playback time runs on the engine's unscaled clock (time scale
// does not slow sound); a clip that is not looping stops by itself at its end.
#pragma once
#include <memory>

#include "platform/Component.h"

namespace corvane::platform {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    explicit AudioSource(std::shared_ptr<AudioClip> clip = nullptr, bool playOnAwake = true, bool loop = false,
                         float volume = 1.0f);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> c);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1; a playing voice follows at once
    bool loop() const { return loop_; }
    void SetLoop(bool l);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

    // Starts the clip from its beginning (restarts if playing). Without a clip, or while the source is
    // not active and enabled, nothing plays (a warning is logged).
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return float(time_); }  // seconds into the clip
    float clipLength() const;                    // 0 without a clip

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    double time_ = 0;
    int voice_ = 0;
};

}  // namespace corvane::platform

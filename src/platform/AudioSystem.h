// Keeps the playing audio sources: advances their position every frame (BeginFrame, unscaled time),
// ends clips that ran out, and forwards start/stop/volume to the backend (the null one by default).
#pragma once
#include <memory>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/Engine.h"

namespace corvane::platform {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The running engine's audio system (created on first use).
    static AudioSystem& Get();

    // Replaces the output; voices already playing are stopped on the old backend and restarted on
    // the new one at their current position.
    void SetBackend(std::unique_ptr<AudioBackend> b);
    AudioBackend& backend() { return *backend_; }

    size_t playingCount() const { return playing_.size(); }
    const std::vector<AudioSource*>& playing() const { return playing_; }

    void BeginFrame() override;
    void OnObjectDestroyed(Object* o) override;

private:
    friend class AudioSource;
    void Start(AudioSource& s);
    void Stop(AudioSource& s);
    void SetVolume(AudioSource& s);

    Engine* engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> playing_;
    std::vector<AudioSource*> ended_;  // reused each frame
    int nextVoice_ = 1;
};

}  // namespace corvane::platform

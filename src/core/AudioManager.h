// Sound effects by name: any module dispatches EVENT_PLAY_MUSIC with a sound's name; the audio object's
// AudioManager spawns a pooled instance of that sound's model (an object whose audio source plays when
// it becomes active) at the profile's sound-effect volume and takes it back once the clip has had
// time to finish. The audio object is made from the catalogue key kModelKey by the data hub at
// start-up (ReadJson.audioPool) and survives scene loads.
//
// A request for a name with no sub-pool (not loaded yet, or no such model) is logged and dropped: no
// sound is queued for later, and the dispatching module is not disturbed.
#pragma once
#include <array>
#include <string>

#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Pool.h"
#include "platform/Routine.h"

namespace corvane {

namespace platform {
class AudioSource;
}

class AudioManager : public platform::Component {
public:
    // The audio object's model key (what a scene gives ReadJson as audioPool) and its pool's name.
    static constexpr const char* kModelKey = "AudioPool";
    static constexpr const char* kPoolName = "MusicPool";
    // The nine sound models, in load order.
    static constexpr std::array<const char*, 9> kSoundNames = {
        "dazhao", "fuhuo", "getBooster", "getReward", "gongji", "GWsiwang", "shouji", "tapButton", "upgrade"};

    // The pool component on the same object.
    platform::Ref<platform::Pool> MusicPool;

    // Each sound's sub-pool: 2 made in advance, no instance cap (a cap of 10 without FIFO is set but
    // off), returned instances culled above 10 after 5 s, at most 5 a pass.
    static platform::PoolOptions SoundPoolOptions();

    void PlayMusic(Corvane::EventArgs& e);
    void MusicSpawner(std::string name);
    void AddPool();
    platform::Routine WaitToDesPawnAudio(platform::AudioSource* au);

    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

}  // namespace corvane

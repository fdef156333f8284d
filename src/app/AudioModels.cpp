/*
 * Registers the sound files as clips and, under the same names, models that build a playing object
 * around each clip. The models are functions run when an object is made, so a clip is looked up
 * then and not at registration. Effects play once and music loops; one further model carries the
 * pool and the AudioManager.
 */
#include "app/AudioModels.h"

#include <memory>
#include <string>

#include "core/AudioManager.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"

namespace corvane {

using namespace platform;

namespace {

// The clip of a key, or a silent stand-in of a short length (logged) so the object still works.
std::shared_ptr<AudioClip> ClipOrSilence(const std::string& key) {
    // The key serves for both clip and model, so a sound file's stem has to equal the name in the
    // list.
    if (auto clip = AssetCatalogue::Get().LoadNow<AudioClip>(key)) return clip;
    Debug::LogError("sound '" + key + "' is missing; a silent clip stands in");
    return std::make_shared<AudioClip>(key, 0.2f);
}

}  // namespace

int RegisterAudioModels(AssetCatalogue& catalogue) {
    int n = catalogue.RegisterFolder("sounds", AssetKind::Audio, ".wav");
    n += catalogue.RegisterFolder("sounds", AssetKind::Audio, ".ogg");  // the music loops
    for (const char* name : AudioManager::kSoundNames) {
        // The lambda owns a string copy of the name, as it runs long after this loop has ended.
        catalogue.RegisterModel(name, [key = std::string(name)] {
            GameObject* go = GameObject::Create(key);
            go->AddComponent<AudioSource>(ClipOrSilence(key), /*playOnAwake*/ true, /*loop*/ false);
            return go;
        });
        ++n;
    }
    for (const char* name : {kStageMusicKey, kHomeMusicKey, kLoginMusicKey}) {
        catalogue.RegisterModel(name, [key = std::string(name)] {
            GameObject* go = GameObject::Create(key);
            go->AddComponent<AudioSource>(ClipOrSilence(key), /*playOnAwake*/ true, /*loop*/ true);
            return go;
        });
        ++n;
    }
    catalogue.RegisterModel(AudioManager::kModelKey, [] {
        GameObject* go = GameObject::Create(AudioManager::kModelKey);
        go->AddComponent<Pool>(AudioManager::kPoolName);
        go->AddComponent<AudioManager>();
        return go;
    });
    // The one added is the audio object's model. With nine effects and three loops the models make
    // 9 + 3 + 1 = 13, on top of the clip files.
    return n + 1;
}

}  // namespace corvane

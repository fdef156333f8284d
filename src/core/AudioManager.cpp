/*
 * Turns play requests from the event bus into pooled sound instances. Start registers the listener
 * and begins loading the models; each successful load adds a sub-pool to MusicPool, and only then
 * can MusicSpawner play that name. A routine per played sound returns the instance after the
 * clip's length.
 */
#include "core/AudioManager.h"

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"
#include "platform/AssetCatalogue.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"

namespace corvane {

using namespace platform;

PoolOptions AudioManager::SoundPoolOptions() {
    PoolOptions o;
    o.preload = 2;
    o.limitInstances = false;
    o.limitAmount = 10;
    o.limitFifo = false;
    o.cullDespawned = true;
    o.cullAbove = 10;
    o.cullDelay = 5;
    o.cullMaxPerPass = 5;
    return o;
}

void AudioManager::Start() {
    MusicPool = GetComponent<Pool>();
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_PLAY_MUSIC,
                                                 DataEventHandlerFunction(this, &AudioManager::PlayMusic));
    registered_ = true;
    AddPool();
    GameObject::KeepAcrossScenes(gameObject());
}

void AudioManager::OnDestroy() {
    // If Start never ran there is nothing to remove. The fresh handler below equals the registered
    // one because target and method match.
    if (!registered_) return;
    EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_PLAY_MUSIC,
                                                    DataEventHandlerFunction(this, &AudioManager::PlayMusic));
    registered_ = false;
}

void AudioManager::AddPool() {
    for (const char* name : kSoundNames) {
        AssetHandle h = Assets::Load<ModelAsset>(name);
        h->Completed.Add(this, [this](const AssetHandle& done) {
            if (!done->Succeeded()) {
                Debug::LogError("AudioManager: sound model could not be loaded: " + done->Error());
                return;
            }
            // The pool may have been destroyed while the model was loading, so the reference is
            // read only now.
            if (Pool* pool = MusicPool.Get()) pool->CreateSubPool(done, SoundPoolOptions());
        });
    }
}

void AudioManager::PlayMusic(Corvane::EventArgs& e) { MusicSpawner(e.Data().ToString()); }

void AudioManager::MusicSpawner(std::string name) {
    Pool* pool = MusicPool.Get();
    if (!pool || !pool->HasSubPool(name)) {
        Debug::LogWarning("AudioManager: no sound '" + name + "' is loaded; nothing played");
        return;
    }
    Transform* t = pool->Spawn(name);
    if (!t) return;
    auto* au = t->gameObject()->GetComponentInChildren<AudioSource>(true);
    if (!au) {
        Debug::LogWarning("AudioManager: sound model '" + name + "' has no audio source");
        // Handed back at once, as no routine is started to do it later.
        pool->Despawn(t);
        return;
    }
    au->SetVolume(PlayerData::Instance()->SoundValue());
    StartRoutine(WaitToDesPawnAudio(au));
}

Routine AudioManager::WaitToDesPawnAudio(AudioSource* source) {
    // The audio source may be destroyed during the wait; the reference then reads null, where the
    // raw pointer would dangle.
    Ref<AudioSource> au(source);
    co_await WaitForSeconds{source->clipLength()};
    AudioSource* s = au.Get();
    // An instance that is already inactive is left alone, so it is not despawned a second time.
    if (!s || !s->gameObject()->activeInHierarchy()) co_return;
    if (Pool* pool = MusicPool.Get()) pool->Despawn(s->gameObject());
}

}  // namespace corvane

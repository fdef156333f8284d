/*
 * Holds one source's settings and playback state, and leaves the playing itself to AudioSystem.
 * Play and Stop go through the system, whose Start and Stop update the playing flag, voice id and
 * position kept here; enabling and disabling the component drive the same two calls.
 */
#include "platform/AudioSource.h"

#include <algorithm>

#include "platform/AudioClip.h"
#include "platform/AudioSystem.h"
#include "platform/GameObject.h"

namespace corvane::platform {

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip, bool playOnAwake, bool loop, float volume)
    : clip_(std::move(clip)), volume_(std::clamp(volume, 0.0f, 1.0f)), loop_(loop), playOnAwake_(playOnAwake) {}

AudioSource::~AudioSource() {
    // Normally stopped by OnDisable already; a source freed some other way must not stay listed.
    if (playing_)
        if (Engine* e = Engine::Current())
            if (AudioSystem* a = e->GetSystem<AudioSystem>()) a->Stop(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    Stop();
    clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (playing_) AudioSystem::Get().SetVolume(*this);
}

void AudioSource::SetLoop(bool l) {
    if (loop_ == l) return;
    loop_ = l;
    if (playing_) {
        // The backend takes the loop flag at start: restart the voice where it is.
        AudioSystem& a = AudioSystem::Get();
        // The system's Stop resets the position to zero, so it is saved first and put back before
        // Start passes it to the backend.
        const double at = time_;
        a.Stop(*this);
        time_ = at;
        a.Start(*this);
    }
}

float AudioSource::clipLength() const { return clip_ ? clip_->length() : 0.0f; }

void AudioSource::Play() {
    if (!clip_) {
        Debug::LogWarning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ('" + name() + "')");
        return;
    }
    AudioSystem& a = AudioSystem::Get();
    // Start adds to the playing list without looking for duplicates, so a running source has to
    // leave it first.
    if (playing_) a.Stop(*this);
    time_ = 0;
    a.Start(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    // Looks the system up without requiring an engine, so stopping still works during teardown;
    // with neither present, only the flag is cleared.
    if (Engine* e = Engine::Current())
        if (AudioSystem* a = e->GetSystem<AudioSystem>()) {
            a->Stop(*this);
            return;
        }
    playing_ = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace corvane::platform

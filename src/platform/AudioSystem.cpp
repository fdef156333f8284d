/*
 * Keeps a list of raw pointers to the playing sources and moves their positions on each frame,
 * while the backend only makes the sound. Start lists a source under a fresh voice id; Stop
 * unlists it and resets its state, whether called by the source, at a clip's end or on the
 * object's destruction.
 */
#include "platform/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"

namespace corvane::platform {

AudioSystem::AudioSystem() : engine_(Engine::Current()), backend_(std::make_unique<NullAudioBackend>()) {
    playing_.reserve(32);
    ended_.reserve(32);
}

AudioSystem::~AudioSystem() {
    // Clearing the flags keeps sources that outlive the system from trying to stop through it.
    for (AudioSource* s : playing_) {
        backend_->Stop(s->voice_);
        s->playing_ = false;
        s->voice_ = 0;
    }
}

AudioSystem& AudioSystem::Get() { return Engine::Get().System<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> b) {
    if (!b) b = std::make_unique<NullAudioBackend>();
    // Old voices stop before their backend is replaced; they keep their ids on the new one.
    for (AudioSource* s : playing_) backend_->Stop(s->voice_);
    backend_ = std::move(b);
    for (AudioSource* s : playing_)
        backend_->Play(s->voice_, s->clip_, s->volume_, s->loop_, float(s->time_));
}

void AudioSystem::Start(AudioSource& s) {
    s.voice_ = nextVoice_++;
    s.playing_ = true;
    playing_.push_back(&s);
    backend_->Play(s.voice_, s.clip_, s.volume_, s.loop_, float(s.time_));
}

void AudioSystem::Stop(AudioSource& s) {
    auto it = std::find(playing_.begin(), playing_.end(), &s);
    if (it != playing_.end()) playing_.erase(it);
    // The backend needs the voice id, so this comes before the reset.
    if (s.playing_) backend_->Stop(s.voice_);
    s.playing_ = false;
    s.voice_ = 0;
    s.time_ = 0;
}

void AudioSystem::SetVolume(AudioSource& s) {
    if (s.playing_) backend_->SetVolume(s.voice_, s.volume_);
}

void AudioSystem::BeginFrame() {
    if (playing_.empty() || !engine_) return;
    const double dt = engine_->unscaledDeltaTime();
    ended_.clear();
    for (AudioSource* s : playing_) {
        const double length = s->clip_ ? double(s->clip_->length()) : 0.0;
        s->time_ += dt;
        if (s->time_ < length) continue;
        // A 2 s loop at 1.95 s with a 0.1 s step wraps to 0.05 s. A zero length ends even a
        // looping source, since fmod by zero gives NaN.
        if (s->loop_ && length > 0) s->time_ = std::fmod(s->time_, length);
        else ended_.push_back(s);
    }
    // Stop erases from `playing_`, so it has to wait until the loop over that list is done.
    for (AudioSource* s : ended_) Stop(*s);
}

void AudioSystem::OnObjectDestroyed(Object* o) {
    for (size_t i = 0; i < playing_.size(); ++i)
        if (static_cast<Object*>(playing_[i]) == o) {
            Stop(*playing_[i]);
            return;
        }
}

}  // namespace corvane::platform

/*
 * Keeps a set of clips by name and runs one of them at a time. Play picks the clip and resets the
 * time, Update passes the frame's delta to Advance, and Advance poses the tree, then wraps or ends
 * the clip. A null current clip means that nothing plays, and Advance then does nothing.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace corvane::platform {

void Animator::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    for (auto& c : clips_)
        if (c->name() == clip->name()) {
            // A running clip is swapped in place and keeps its time, loop choice and callback.
            // This has to come before the next line, which overwrites `c` and empties `clip`.
            if (current_ == c) current_ = clip;
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const AnimationClip* Animator::GetClip(const std::string& name) const {
    for (auto& c : clips_)
        if (c->name() == name) return c.get();
    return nullptr;
}

bool Animator::Play(const std::string& name, Mode mode, std::function<void()> onEnd) {
    std::shared_ptr<AnimationClip> clip;
    for (auto& c : clips_)
        if (c->name() == name) clip = c;
    if (!clip) {
        Debug::LogWarning("Animator on '" + this->name() + "' has no clip '" + name + "'");
        return false;
    }
    current_ = std::move(clip);
    loop_ = mode == Mode::Loop || (mode == Mode::ClipDefault && current_->loop());
    time_ = 0;
    onEnd_ = std::move(onEnd);
    current_->Apply(transform(), 0);
    return true;
}

void Animator::Stop() {
    current_ = nullptr;
    onEnd_ = nullptr;
    time_ = 0;
}

void Animator::Advance(float dt) {
    if (!current_) return;
    time_ += dt * speed;
    const float length = current_->length();
    if (loop_) {
        // The overshoot carries over: with length 2, a time of 2.3 becomes 0.3.
        if (length > 0) time_ = std::fmod(time_, length);
        else time_ = 0;
        current_->Apply(transform(), time_);
        return;
    }
    if (time_ < length) {
        current_->Apply(transform(), time_);
        return;
    }
    // Once, and at its end: the last frame stays; the callback may play the next clip.
    time_ = length;
    current_->Apply(transform(), length);
    // The callback is taken out and the state cleared before the call; clearing afterwards would
    // wipe a clip that the callback has just started.
    auto done = std::move(onEnd_);
    current_ = nullptr;
    onEnd_ = nullptr;
    if (done) Engine::Guard("Animator end callback", done);
}

void Animator::Update() { Advance(Engine::Get().deltaTime()); }

void Animator::OnDisable() { Stop(); }

}  // namespace corvane::platform

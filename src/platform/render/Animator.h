// Plays named animation clips on its object's tree, stepped by the frame clock (Update, scaled time).
//
//   auto* anim = chest->AddComponent<Animator>();
//   anim->AddClip(loopClip);                     // "5_loop", looping
//   anim->AddClip(openClip);                     // "5_open", once
//   anim->Play("5_loop");
//   anim->Play("5_open", Animator::Mode::Once, [] { ShowReward(); });   // the end callback
//
// Play replaces the running clip and starts from its beginning, applying its first frame at once. A
// clip played once ends on its last frame: the values of its end stay, the clip stops, then the end
// callback runs (a throwing callback is logged). A looping clip never ends. Deactivating the object,
// disabling or destroying the animator stops the clip without the callback; the pose stays as it was.
// Playing an unknown name logs a warning and leaves the running clip alone.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/render/AnimationClip.h"

namespace corvane::platform {

class Animator : public Component {
public:
    enum class Mode { ClipDefault, Loop, Once };

    float speed = 1.0f;

    void AddClip(std::shared_ptr<AnimationClip> clip);  // a clip of the same name is replaced
    const AnimationClip* GetClip(const std::string& name) const;
    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }

    bool Play(const std::string& name, Mode mode = Mode::ClipDefault, std::function<void()> onEnd = nullptr);
    void Stop();
    bool isPlaying() const { return current_ != nullptr; }
    // The clip running now ("" when none) and the time into it.
    std::string currentClip() const { return current_ ? current_->name() : std::string(); }
    float time() const { return time_; }
    // Advances the running clip by dt seconds (Update does this with the frame's delta time).
    void Advance(float dt);

    void Update() override;
    void OnDisable() override;
    uint8_t FramePhases() const override { return kUpdatePhase; }

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> current_;
    bool loop_ = false;
    float time_ = 0;
    std::function<void()> onEnd_;
};

}  // namespace corvane::platform

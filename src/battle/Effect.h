// The toast banner: a short text that pops in, holds a second and shrinks away, styled by a quality.
//
// One sits in the stage scene (buff pickups and the glove announce themselves on the bus) and one in
// the home scene (GameManager::Tips). Styles: quality 1-2 background 0, 540 x 120, grey text;
// 3-4 background 1, 540 x 120, light orange; 5 background 2, 540 x 140, gold; any other quality keeps
// the style before it. A new banner restarts the animation with its text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace corvane {

class Effect : public platform::Component {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kUnlockDelaySeconds = 1.6f;

    platform::Ref<platform::Text> text;
    platform::Ref<platform::Image> bg;
    std::vector<std::shared_ptr<platform::Sprite>> bgs;  // three background pictures
    platform::Sequence sq;

    void ShowEffect(Corvane::EventArgs& args);
    void ShowEffectFun(const std::string& str, int quality);
    void ShowGlove();
    void Unlock();

    void Start() override;
    void OnDestroy() override;
    uint8_t FramePhases() const override { return platform::kNoFramePhase; }

private:
    void Style(int quality);
    void Animate();
    bool listening_ = false;
};

}  // namespace corvane

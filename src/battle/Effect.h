// The toast banner: pops in with a text in the style of a quality (background picture, size, text
// colour), holds a second and shrinks away. It announces taken buffs and the glove; the glove's banner
// opens the three-choice screen 1.6 s later.
//
// The 1.6 s wait runs on the stage manager when there is one (it is never deactivated), so hiding the
// banner meanwhile cannot cancel the screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class Effect : public platform::Component {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kUnlockDelay = 1.6f;
    static constexpr const char* kGloveText = "解锁其他能力!";

    platform::Ref<platform::Text> text;
    platform::Ref<platform::Image> bg;
    std::vector<std::shared_ptr<platform::Sprite>> bgs;  // three background pictures
    platform::Sequence sq;

    void ShowEffect(Corvane::EventArgs& e);
    void ShowEffectFun(const std::string& str, int quality);
    void ShowGlove();
    void Unlock();

    void Start() override;
    void OnDestroy() override;

private:
    void Style(int quality);
    void Play();
    bool listening_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<Effect> {
    static constexpr const char* kClass = "Effect";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(Effect, bg, "."),
        CORVANE_BIND_AS(Effect, text, "Text")};
};

}  // namespace corvane

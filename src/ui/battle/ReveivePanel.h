// The revive screen, shown paused when the player's health runs out: revive for the rewarded video
// "Reveive" (full health, the escort sweeps ahead), or give up and lose. No countdown, no limit on
// revivals; each needs its own video.
#pragma once
#include <string>

#include "core/EventArgs.h"
#include "core/UIBase.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class ReveivePanel : public UIBase {
public:
    static constexpr const char* kName = "UIPanel/ReveivePanel";

    platform::Ref<platform::Button> reveiveBtn, abandonBtn;

    std::string UIName() const override { return kName; }
    // Shows the screen, unless the stage has settled meanwhile.
    void OnShow() override;

    // Listener of EVENT_AD_ADD while enabled: "Reveive" hides the screen and revives.
    void AdVideoWatchCompleted(Corvane::EventArgs& e);
    void Abandon();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<ReveivePanel> {
    static constexpr const char* kClass = "ReveivePanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(ReveivePanel, reveiveBtn),
        CORVANE_BIND(ReveivePanel, abandonBtn)};
};

}  // namespace corvane

// The home screen panel "UIPanel/HomePanel": the profile strip on top and the tab bar at the bottom
// that switches between the home content panels (GameManager::Panels, tab i = panel i).
//
// Start: each tab toggle, when it turns on, shows its panel; in both directions its background is
// the on/off sprite and its caption (child 1) "#fff8ab"/"#a68e64". The talent button shows the tip
// "暂未开放天赋功能". Then tab 3 (ranking) is turned on when the profile asks for it (isOpenRank, a
// wish for this one visit, cleared here), otherwise tab 2 (stage select).
// Every later show turns tab 2 on again, and every show empties the profile's buff table.
// The strip's level, coin and name texts and its experience bar carry their own profile bindings (the
// bar also levels the profile up); each show sets the head picture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/UIBase.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class HomePanel : public UIBase {
public:
    static constexpr const char* kName = "UIPanel/HomePanel";
    static constexpr const char* kCaptionOn = "#fff8ab";
    static constexpr const char* kCaptionOff = "#a68e64";
    static constexpr const char* kTalentTip = "暂未开放天赋功能";
    static constexpr int kStationTab = 2;
    static constexpr int kRankTab = 3;

    platform::Ref<platform::Text> level, coin;
    platform::Ref<platform::Scrollbar> exp;
    std::vector<platform::Ref<platform::Toggle>> bottomToggles;  // in bar order
    std::shared_ptr<platform::Sprite> bottomtoggleIsonSprite, bottomtoggleIsoffSprite;
    platform::Ref<platform::Button> tianfuBtn;
    platform::Ref<platform::RawImage> Icon;
    bool isInited = false;

    std::string UIName() const override { return kName; }
    void OnShow() override;
    // The head picture of the profile strip.
    void UpdateInfo() override;

    // Activates content panel `index` of GameManager::Panels and deactivates every other.
    void SetPanel(int index);

    void Start() override;

private:
    void StyleTab(int index, bool on);
    void TurnOn(int index);
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<HomePanel> {
    static constexpr const char* kClass = "HomePanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(HomePanel, level),
        CORVANE_BIND(HomePanel, coin),
        CORVANE_BIND(HomePanel, exp),
        CORVANE_BIND_AS(HomePanel, bottomToggles, "Tab#"),
        CORVANE_BIND(HomePanel, tianfuBtn),
        CORVANE_BIND_AS(HomePanel, Icon, "TopBar/Icon")};
    // Children the screen reads by their place.
    static constexpr auto children = std::tuple{
        CORVANE_CHILD(HomePanel, "Tab#", 1, platform::Text)};
};

}  // namespace corvane

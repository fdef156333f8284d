// The stage select on the home screen: a sliding row of stage cards, the stage's pedestal and monster
// pictures, left and right buttons, the start button, and the openers of the blessing, sign-in and
// settings panels.
//
// Stages 1..20; those up to the profile's UnlockLevel can be started, later ones show a lock and a
// start button that cannot be pressed. The selected stage is the profile's CurrentLevel. The first
// time the panel becomes active it builds the row and centres the unlock mark; every later time it
// centres the unlock mark again. A stored UnlockLevel outside 1..20 counts as the nearest end.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "ui/battle/UIAnimation.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

class StationPanel : public platform::Component {
public:
    static constexpr const char* kName = "UIPanel/StationPanel";
    static constexpr int kFirstStation = 1;
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kDimAlpha = 100 / 255.0f;

    platform::Ref<platform::Button> leftBtn, rightBtn, startBtn, blessBtn, signinBtn, setBtn;
    platform::Ref<platform::Image> Dizuo, Monster;
    std::vector<std::shared_ptr<platform::Sprite>> dizuos, monsters;
    int dizuo_index = 0, monsters_index = 0;
    platform::Ref<platform::GameObject> blessPanel, signinPanel, setPanel;
    platform::Ref<UIAnimation> _UIAnimation;

    int StationIndex() const { return station_index; }
    void SetStationIndex(int v);  // also the profile's CurrentLevel

    // The profile's UnlockLevel as the stage select uses it: from the first to the last stage.
    static int UnlockMark();
    // The last stage: one per row of the level table (at least the first).
    static int LastStation();

    void OnRightBtn();
    void OnLeftBtn();
    void OnStartBtn();
    // Centres the unlock mark by pressing the right or left button as often as needed.
    void SetStation();
    void SetStaitionInfo();
    void SetChainState();
    // Pops a sub-panel in (scale 0 -> 1 in 0.3 s, then its background dims); a missing one is logged.
    void OpenSubPanel(platform::GameObject* panel, const char* what);

    void OnEnable() override;

private:
    void Open();
    int station_index = 1;
    bool opened_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<StationPanel> {
    static constexpr const char* kClass = "StationPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(StationPanel, _UIAnimation, "Cards"),
        CORVANE_BIND(StationPanel, leftBtn),
        CORVANE_BIND(StationPanel, rightBtn),
        CORVANE_BIND(StationPanel, Dizuo),
        CORVANE_BIND(StationPanel, Monster),
        CORVANE_BIND(StationPanel, startBtn),
        CORVANE_BIND(StationPanel, blessBtn),
        CORVANE_BIND(StationPanel, signinBtn),
        CORVANE_BIND(StationPanel, setBtn)};
};

}  // namespace corvane

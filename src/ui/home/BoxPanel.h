// The chest screen: the welfare rows, the three level-chest rows, the opening overlay and the reward frame.
#pragma once
#include <vector>

#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform
class BoxItem_FL;
class BoxItem_GK;
class RewardFrame;

class BoxPanel : public platform::Component {
public:
    static constexpr float kOpenSeconds = 1.0f;

    std::vector<platform::Ref<BoxItem_FL>> box_FL;
    std::vector<platform::Ref<BoxItem_GK>> box_GK;
    platform::Ref<RewardFrame> _RewardFrame;
    platform::Ref<platform::GameObject> _OpenPanel;
    platform::Ref<platform::Image> openBox;  // the chest on the overlay ("7_open")
    platform::Ref<platform::Text> tipText;
    platform::Ref<platform::GameObject> effect;

    // The opening sequence: "getReward", the overlay with its chest, after 1 s the reward frame.
    void ShowRewardFrame(const std::vector<EquipMentPtr>& data);
    // A level-chest row asks for the early-opening video; its verified completion opens that row.
    void AskVideoFor(BoxItem_GK* row);

    void ShowCoinTip();
    void AdVideoWatchCompleted(Corvane::EventArgs& e);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Routine ShowRewardLater(std::vector<EquipMentPtr> data);
    bool started_ = false;
    platform::Ref<BoxItem_GK> videoRow_;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<BoxPanel> {
    static constexpr const char* kClass = "BoxPanel";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(BoxPanel, box_FL, "BoxItem_FL#"),
        CORVANE_BIND_AS(BoxPanel, box_GK, "BoxItem_GK#"),
        CORVANE_BIND(BoxPanel, tipText),
        CORVANE_BIND(BoxPanel, effect),
        CORVANE_BIND(BoxPanel, _OpenPanel),
        CORVANE_BIND(BoxPanel, openBox),
        CORVANE_BIND_AS(BoxPanel, _RewardFrame, "RewardFrame")};
};

}  // namespace corvane

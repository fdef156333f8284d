// The reward frame of the chest screen: one item cell per new piece of equipment, a turning light, and
// the panel that pops in each time the frame is shown.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Transform;
}  // namespace platform

class RewardFrame : public platform::Component {
public:
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kLightDegreesPerFrame = -0.3f;

    platform::Ref<platform::Button> backButtn;
    platform::Ref<platform::Transform> content;
    platform::Ref<platform::GameObject> equipItemPrefab;
    std::vector<EquipMentPtr> Data;
    platform::Ref<platform::Transform> light;
    platform::Ref<platform::Transform> Reward;

    void SetData(const std::vector<EquipMentPtr>& data);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    uint8_t FramePhases() const override { return platform::kUpdatePhase; }

private:
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<RewardFrame> {
    static constexpr const char* kClass = "RewardFrame";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(RewardFrame, Reward),
        CORVANE_BIND(RewardFrame, light),
        CORVANE_BIND(RewardFrame, content),
        CORVANE_BIND(RewardFrame, backButtn)};
};

}  // namespace corvane

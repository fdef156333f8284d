// One console row: an attribute's current value and the plus and minus controls that apply a buff.
#pragma once
#include <string>

#include "data/TableRecords.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class Text;
}  // namespace platform

class GMItem : public platform::Component {
public:
    static constexpr const char* kNoBuffLog = "buffId为空";
    static constexpr const char* kNoPointsLog = "GM点数已用光，请观看广告获取点数";
    static constexpr const char* kAtZeroLog = "属性值已经为0";

    platform::Ref<platform::Text> name, value, per;
    int buffId1 = 0, buffId2 = 0;
    platform::Ref<platform::Button> addButton, subButton;
    std::string funcName;
    bool isContainPer = false;
    bool isStarted = false;

    void SetData(const GM& row);
    void ShowValue();
    // Applies `buffId` (a raise, or with lowering a lowering); false when refused (logged).
    bool ApplyBuff(int buffId, bool lowering);

    void Start() override;
    void OnEnable() override;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<GMItem> {
    static constexpr const char* kClass = "GMItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(GMItem, name),
        CORVANE_BIND(GMItem, value),
        CORVANE_BIND(GMItem, per),
        CORVANE_BIND(GMItem, subButton),
        CORVANE_BIND(GMItem, addButton)};
};

}  // namespace corvane

// The result sheet of one enhancement attempt: "强化成功" with the old and new main stat, or "强化失败"
// with the enhancement level before and after.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class Text;
}  // namespace platform
class IntensifyEquip;

class EnhanceFinish : public platform::Component {
public:
    static constexpr const char* kSucceeded = "强化成功";
    static constexpr const char* kFailed = "强化失败";
    platform::Ref<platform::Button> backButton;
    platform::Ref<platform::Text> titleLab, content;

    // `oldValue` and `newValue`: the main stat before and after (success); `before`, `after`: the
    // enhancement levels (failure).
    void SetData(const EquipMentPtr& item, bool success, IntensifyEquip* sheet, double oldValue, double newValue,
                 int before, int after);

    void Start() override;

private:
    EquipMentPtr _myEquipMent;
    platform::Ref<IntensifyEquip> fatherIntensifyEquip;
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<EnhanceFinish> {
    static constexpr const char* kClass = "EnhanceFinish";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(EnhanceFinish, titleLab),
        CORVANE_BIND(EnhanceFinish, content),
        CORVANE_BIND(EnhanceFinish, backButton)};
};

}  // namespace corvane

// The enhance sheet: one item in detail (icon, level, name, value lines, cost and chance) with wear,
// take off and enhance, and the small result sheet of each attempt.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
class Transform;
}  // namespace platform
class EnhanceFinish;

class IntensifyEquip : public platform::Component {
public:
    static constexpr int kMaxEnhance = 20;
    static constexpr const char* kFullLog = "强化等级已满";
    static constexpr const char* kNoCoinsLog = "金币不足";

    platform::Ref<platform::RawImage> iconImage;
    platform::Ref<platform::Image> qualityImage;
    platform::Ref<platform::Text> gradeText, infoText, equipNameText;
    platform::Ref<platform::Transform> contentTransform;  // holder of the value lines
    platform::Ref<platform::GameObject> lineTemplate;     // an IntensifyText line
    platform::Ref<platform::Text> materialNumber, successText;
    platform::Ref<platform::Button> takeOffButton, putOnButton, intensifyButton, backButton;
    platform::Ref<EnhanceFinish> _EnhanceFinish;
    platform::Ref<platform::GameObject> materialPanel;
    platform::Ref<platform::GameObject> bgMake;  // dims the sheet behind the result sheet
    platform::Ref<platform::GameObject> noEntries;  // says so under the main line when the item has no entries

    // Enhancement cost: quality x (enhance x 5 + level x 10).
    static int Cost(const EquipMent& item);

    void SetData(const EquipMentPtr& item);
    // The enhance button: pays, draws success or failure, stores coins and level as one change.
    void Intensify();
    const EquipMentPtr& item() const { return _myEquipMent; }

    void Start() override;

private:
    void Refresh();
    EquipMentPtr _myEquipMent;
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<IntensifyEquip> {
    static constexpr const char* kClass = "IntensifyEquip";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(IntensifyEquip, qualityImage),
        CORVANE_BIND(IntensifyEquip, iconImage),
        CORVANE_BIND(IntensifyEquip, equipNameText),
        CORVANE_BIND(IntensifyEquip, gradeText),
        CORVANE_BIND(IntensifyEquip, infoText),
        CORVANE_BIND_AS(IntensifyEquip, contentTransform, "./content"),
        CORVANE_BIND(IntensifyEquip, materialPanel),
        CORVANE_BIND(IntensifyEquip, materialNumber),
        CORVANE_BIND(IntensifyEquip, successText),
        CORVANE_BIND(IntensifyEquip, intensifyButton),
        CORVANE_BIND(IntensifyEquip, putOnButton),
        CORVANE_BIND(IntensifyEquip, takeOffButton),
        CORVANE_BIND_AS(IntensifyEquip, backButton, "./backButton"),
        CORVANE_BIND(IntensifyEquip, bgMake),
        CORVANE_BIND(IntensifyEquip, noEntries),
        CORVANE_BIND_AS(IntensifyEquip, _EnhanceFinish, "EnhanceFinish")};
};

}  // namespace corvane

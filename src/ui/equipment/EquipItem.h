// One item cell (the bag grid, the worn slots, the reward frame): icon, frame, level, enhancement, upgrade mark.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class RawImage;
class Image;
class Text;
class Button;
}  // namespace platform

class EquipItem : public platform::Component {
public:
    platform::Ref<platform::RawImage> iconImage;
    platform::Ref<platform::Image> quality;  // the frame picture of the item's quality
    platform::Ref<platform::Text> gradeText, qualityText;
    platform::Ref<platform::Button> myButton;
    platform::Ref<platform::Image> upImage;  // the upgrade mark
    EquipMentPtr MyEquipMent;
    // Cells of the equipment page open the enhance sheet when tapped; the reward frame's only show.
    bool opensSheet = true;

    // Icon, "<lv>级", "+<enhance>" (empty at 0), frame, score, and the upgrade mark: shown only for an
    // item not worn whose type has no worn item or whose score beats the first worn item of its type.
    void SetData(const EquipMentPtr& item);

    void Start() override;

private:
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<EquipItem> {
    static constexpr const char* kClass = "EquipItem";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(EquipItem, quality, "."),
        CORVANE_BIND_AS(EquipItem, myButton, "."),
        CORVANE_BIND(EquipItem, iconImage),
        CORVANE_BIND(EquipItem, gradeText),
        CORVANE_BIND(EquipItem, qualityText),
        CORVANE_BIND(EquipItem, upImage)};
};

}  // namespace corvane

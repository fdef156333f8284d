// One item cell (the bag grid, the worn slots, the reward frame): icon, frame, level, enhancement, upgrade mark.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"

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

}  // namespace corvane

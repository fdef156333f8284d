// A worn-item slot of the equipment page: one per equipment type, holding the cell of the worn item.
#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"
#include "profile/EquipMent.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Image;
class Button;
class Sprite;
}  // namespace platform

class BoxDark : public platform::Component {
public:
    platform::Ref<platform::Image> MyImage;    // the slot's own picture, on the holder itself
    platform::Ref<platform::Button> MyButton;  // does nothing
    EquipMentPtr _equipMent;
    int type = 0;  // equipment type 1-4

    void SetData(const EquipMentPtr& item, std::shared_ptr<platform::Sprite> picture);
    void ShowImage();
    void HideImage();
    // Takes every child object (last first) out of the holder at once, destroys it, forgets the item.
    void DisEquipMent();

};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<BoxDark> {
    static constexpr const char* kClass = "BoxDark";
    static constexpr auto list = std::tuple{
        CORVANE_BIND_AS(BoxDark, MyImage, ".")};
};

}  // namespace corvane

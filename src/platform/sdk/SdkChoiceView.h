// One choice row of a stand-in dialog, bound by name from its layout (SdkDialog::kChoiceLayoutKey): the
// button, its caption and the picture beside it (an avatar; hidden when the choice has none).
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane::platform {

class Button;
class RawImage;
class Text;

class SdkChoiceView : public Component {
public:
    static constexpr const char* kClass = "SdkChoiceView";

    Ref<Button> button;
    Ref<Text> caption;
    Ref<RawImage> picture;
};

template <>
struct LayoutBindings<SdkChoiceView> {
    static constexpr const char* kClass = SdkChoiceView::kClass;
    static constexpr auto list = std::tuple{CORVANE_BIND_AS(SdkChoiceView, button, "."), CORVANE_BIND_AS(SdkChoiceView, caption, "Caption"),
                                            CORVANE_BIND_AS(SdkChoiceView, picture, "Picture")};
};

}  // namespace corvane::platform

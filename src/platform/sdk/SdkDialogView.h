// The parts of a stand-in dialog its code fills, bound by name from the dialog's layout
// (SdkDialog::kLayoutKey): the title, the list the lines go into and the list of the choices, and the
// panel that grows with them.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane::platform {

class GridLayoutGroup;
class Text;

class SdkDialogView : public Component {
public:
    static constexpr const char* kClass = "SdkDialogView";

    Ref<RectTransform> panel;
    Ref<Text> title;
    Ref<GridLayoutGroup> lines;
    Ref<GridLayoutGroup> choices;
};

template <>
struct LayoutBindings<SdkDialogView> {
    static constexpr const char* kClass = SdkDialogView::kClass;
    static constexpr auto list = std::tuple{CORVANE_BIND_AS(SdkDialogView, panel, "Panel"), CORVANE_BIND_AS(SdkDialogView, title, "Panel/Title"),
                                            CORVANE_BIND_AS(SdkDialogView, lines, "Panel/Lines"),
                                            CORVANE_BIND_AS(SdkDialogView, choices, "Panel/Choices")};
};

}  // namespace corvane::platform

// One result line of the merge result sheet.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"
#include "platform/ui/StringTable.h"

namespace corvane {

namespace platform {
class Text;
}

class PopupText : public platform::Component {
public:
    platform::Ref<platform::Text> myText;
    void SetData(const platform::ComposedText& text);
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<PopupText> {
    static constexpr const char* kClass = "PopupText";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(PopupText, myText)};
};

}  // namespace corvane

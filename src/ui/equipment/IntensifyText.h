// One value line of the enhance sheet: the value now, an arrow, the value after one more level.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"
#include "platform/ui/StringTable.h"

namespace corvane {

namespace platform {
class Text;
class Image;
}  // namespace platform

class IntensifyText : public platform::Component {
public:
    platform::Ref<platform::Text> initValue, addValue;
    platform::Ref<platform::Image> myIamge;  // the arrow

    // A line with an arrow and a next value, or (withArrow false) the first text alone.
    void SetData(const platform::ComposedText& now, const std::string& next, bool withArrow);

};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<IntensifyText> {
    static constexpr const char* kClass = "IntensifyText";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(IntensifyText, initValue),
        CORVANE_BIND_AS(IntensifyText, myIamge, "arrow"),
        CORVANE_BIND(IntensifyText, addValue)};
};

}  // namespace corvane

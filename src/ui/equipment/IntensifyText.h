// One value line of the enhance sheet: the value now, an arrow, the value after one more level.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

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
    void SetData(const std::string& now, const std::string& next, bool withArrow);

};

}  // namespace corvane

// One result line of the merge result sheet.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane {

namespace platform {
class Text;
}

class PopupText : public platform::Component {
public:
    platform::Ref<platform::Text> myText;
    void SetData(const std::string& text);
};

}  // namespace corvane

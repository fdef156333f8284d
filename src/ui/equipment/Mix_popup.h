// The merge popup: asks to merge; the merge button goes on to the result sheet only when some unenhanced
// item below quality 5 has a group of three or more equal ones.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/LayoutBinding.h"

namespace corvane {

namespace platform {
class Button;
}

class Mix_popup : public platform::Component {
public:
    static constexpr const char* kNothingLog = "没有可以合成的装备";

    platform::Ref<platform::Button> backButton, back1Button, popupButton;

    // True when a merge pass would find a group (logs kNothingLog otherwise).
    static bool CanMerge();
    void OnMerge();

    void Start() override;

private:
    bool bound_ = false;
};

// Which widget of its layout fills which field.
template <>
struct platform::LayoutBindings<Mix_popup> {
    static constexpr const char* kClass = "Mix_popup";
    static constexpr auto list = std::tuple{
        CORVANE_BIND(Mix_popup, popupButton),
        CORVANE_BIND(Mix_popup, backButton),
        CORVANE_BIND(Mix_popup, back1Button)};
};

}  // namespace corvane

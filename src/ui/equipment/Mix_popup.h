// The merge popup: asks to merge; the merge button goes on to the result sheet only when some unenhanced
// item below quality 5 has a group of three or more equal ones.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"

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

}  // namespace corvane

// Makes a set of toggles act as tabs: turning one on turns the others off.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace corvane::platform {

class Toggle;

// Only toggles that are active in the hierarchy and enabled take part; an inactive one keeps its state.
class ToggleGroup : public Component {
public:
    // When false (the default), the last toggle that is on cannot be turned off by a click or SetIsOn.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones on, in registration order
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other taking-part toggle off (their onValueChanged run when sendCallback).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);


private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace corvane::platform

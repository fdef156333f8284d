// Whether the development controls are on: the stage's win and lose buttons and the keys A (revive)
// and S (upload the save). The application setting "dev_controls" switches them on ("1", "true", "on",
// "yes"); players never see them.
#pragma once

namespace corvane {

class DevControls {
public:
    static constexpr const char* kSetting = "dev_controls";
    static bool Enabled();
};

}  // namespace corvane

/*
 * Keeps a list of toggles and, when one comes on, switches the others off through their own
 * setters. Those setters call back into AnyTogglesOn before the last one may go off. Queries and
 * switching skip entries that are empty or inactive.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace corvane::platform {

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out entries that no longer refer to a toggle.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsActive() && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsActive() && t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsActive() && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Copy: a listener may join or leave toggles while we go.
    std::vector<Ref<Toggle>> all = toggles_;
    for (auto& r : all) {
        Toggle* t = r.Get();
        if (!t || t == toggle || !t->IsActive()) continue;
        // The toggle that came on must already read as on, or a group that forbids switching off
        // would refuse the last of these.
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool saved = allowSwitchOff_;
    // Without this, Toggle::Set would refuse to turn off the last one on.
    allowSwitchOff_ = true;
    std::vector<Ref<Toggle>> all = toggles_;
    for (auto& r : all)
        if (Toggle* t = r.Get(); t && t->IsActive()) {
            if (sendCallback) t->SetIsOn(false);
            else t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff_ = saved;
}

}  // namespace corvane::platform

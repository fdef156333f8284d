// An on/off switch (tick box, tab); runs onValueChanged with the new state whenever it changes.
#pragma once
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace corvane::platform {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the state changes. In a group that forbids switching off, turning the
    // last one off is refused (no change, no call); turning one on turns the group's others off first.
    void SetIsOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Joins (or, with null, leaves) a group; if this one is on, the group's others go off.
    void SetGroup(ToggleGroup* g);
    // The check mark: drawn while on, hidden (renderer alpha 0) while off.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    // The player's tap or a chosen state without a pointer; false (nothing happens) unless the toggle
    // is active, enabled and interactable. Listener exceptions are logged, as for a button.
    bool Click() { return SetIsOnFromUser(!isOn_); }
    bool SetIsOnFromUser(bool v);

    void OnPointerClick(PointerEventData& e) override;
    void OnDestroy() override;

private:
    void Set(bool v, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace corvane::platform

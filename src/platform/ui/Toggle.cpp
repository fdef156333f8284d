/*
 * Switches a flag on and off, shows it through a graphic's alpha and keeps a toggle group in step.
 * Set first checks whether the group permits switching off, then stores the state, tells the group
 * and raises the event last.
 */
#include "platform/ui/Toggle.h"

#include "platform/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace corvane::platform {

void Toggle::Set(bool v, bool notify) {
    if (isOn_ == v) return;
    ToggleGroup* g = group_.Get();
    const bool inGroup = g && g->isActiveAndEnabled() && IsActive();
    if (inGroup && !v && !g->allowSwitchOff()) {
        // The flag is cleared for the moment of the question so that this toggle does not count
        // itself among those on.
        isOn_ = false;
        const bool others = g->AnyTogglesOn();
        isOn_ = true;
        if (!others) return;  // the last one on stays on
    }
    isOn_ = v;
    UpdateGraphic();
    // The state is stored before this call, so another toggle going off through Set finds this one
    // on and is not refused.
    if (inGroup && v) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaving the old group comes first, so the toggle is not left registered with two groups.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = g;
    if (!g) return;
    g->RegisterToggle(this);
    if (isOn_ && IsActive() && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic_.Get()) {
        Color c = g->rendererColor();
        // Only alpha changes; the renderer's other colour components are kept.
        c.a = isOn_ ? 1.0f : 0.0f;
        g->SetRendererColor(c);
    }
}

bool Toggle::SetIsOnFromUser(bool v) {
    bool took = false;
    Engine::Guard("Toggle.onValueChanged", [&] {
        if (!IsActive() || !IsInteractable()) return;
        took = true;
        SetIsOn(v);
    });
    return took;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActive() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

}  // namespace corvane::platform

/*
 * Both click paths apply the same active and interactable test, but Click raises the event inside
 * Engine::Guard.
 */
#include "platform/ui/Button.h"

#include "platform/Engine.h"

namespace corvane::platform {

bool Button::Press() {
    if (!IsActive() || !IsInteractable()) return false;
    onClick.Raise();
    return true;
}

bool Button::Click() {
    bool fired = false;
    Engine::Guard("Button.onClick", [&] {
        if (!IsActive() || !IsInteractable()) return;
        // Set before the listeners run, so a click whose listener throws still returns true.
        fired = true;
        onClick.Raise();
    });
    return fired;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace corvane::platform

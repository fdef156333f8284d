// A button: runs its onClick listeners when the player clicks it.
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace corvane::platform {

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // The player's click without a pointer (tests, bots, key shortcuts): runs onClick and returns true,
    // or does nothing and returns false when the button is not active in the hierarchy, is disabled,
    // or is not interactable (by its own flag or a CanvasGroup above it). A listener that throws is
    // logged; the caller goes on. Whatever covers the button is ignored: EventSystem::ClickOn tests that.
    bool Click();

    void OnPointerClick(PointerEventData& e) override;

private:
    bool Press();
};

}  // namespace corvane::platform

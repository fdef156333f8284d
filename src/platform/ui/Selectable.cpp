/*
 * Tracks whether the widget is pressed and usable and derives its tint from that; the target
 * graphic is linked back to the widget through tintSource_.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace corvane::platform {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Resolve(transform()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetSet_ = true;
    // Another widget may have claimed the old graphic since, so the link is cleared only if it is
    // still ours.
    if (Graphic* old = targetGraphic_.Get(); old && old->tintSource_ == this) old->tintSource_ = nullptr;
    targetGraphic_ = g;
    if (g) g->tintSource_ = this;
}

void Selectable::Awake() {
    // targetSet_ also records an explicit null, which Awake must not replace.
    if (!targetSet_)
        if (Graphic* g = GetComponent<Graphic>()) {
            SetTargetGraphic(g);
        }
}

Color Selectable::CurrentTint() const {
    Color c = !IsInteractable() ? colors_.disabledColor : pointerDown_ ? colors_.pressedColor : colors_.normalColor;
    const float m = colors_.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsActive() && IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

}  // namespace corvane::platform

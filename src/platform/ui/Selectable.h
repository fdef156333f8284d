// Base of the widgets a player operates (Button, Toggle, Slider): the interactable switch and the tint
// of the graphic that shows the widget's state.
//
// A widget takes a player's input only while IsActive() (active in the hierarchy and enabled) and
// IsInteractable() (its own flag and every enabled CanvasGroup above it, up to one that ignores its
// parents). A press on a widget that does not take input is still swallowed: it does not fall through
// to what is behind.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace corvane::platform {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1};
    Color disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
    float colorMultiplier = 1;
    // How far a disabled widget's picture is drawn in greys (0: its own colours, 1: fully grey), so
    // that what cannot be used reads as such at a glance.
    float disabledGrey = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsInteractable() const;

    // The graphic tinted by the widget's state; by default the Graphic on the same object when the
    // widget wakes.
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // The tint for the current state: disabled, pressed or normal.
    Color CurrentTint() const;
    bool isPointerDown() const { return pointerDown_; }

    void Awake() override;
    void OnDisable() override { pointerDown_ = false; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;


private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    Ref<Graphic> targetGraphic_;
    bool targetSet_ = false;
    ColorBlock colors_;
};

}  // namespace corvane::platform

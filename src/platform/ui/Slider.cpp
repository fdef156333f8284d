/*
 * Keeps a number between two limits and mirrors it in the anchors of a fill and a handle
 * rectangle. Value changes funnel through Set, which clamps, compares, redraws and only then
 * raises the event. Pointer input arrives as a screen position and becomes a 0..1 fraction along
 * one axis before taking the same path.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

float Slider::Clamp(float v) const {
    // std::clamp needs its lower bound first, so the limits are sorted here and may be set in
    // either order.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // An unchanged value neither redraws nor notifies, so callers that change something else the
    // visuals depend on must call UpdateVisuals themselves.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would make the division below divide by zero; the slider then counts as being
    // at its start.
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * Mathf::Clamp01(n)); }

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // The fraction depends on the limits even when Set finds the value unchanged: 5 in 0..10 is
    // drawn at 0.5, but at 0.75 once the minimum is -10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* f = fillRect_.Get()) {
        // Both anchors are read first and only the component along the slider's axis is replaced,
        // which keeps the layout across it. With n = 0.25 the fill spans 0..0.25, or 0.75..1 when
        // reversed.
        Vector2 lo = f->anchorMin(), hi = f->anchorMax();
        (a == 0 ? lo.x : lo.y) = reversed() ? 1 - n : 0;
        (a == 0 ? hi.x : hi.y) = reversed() ? 1 : n;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect_.Get()) {
        Vector2 lo = h->anchorMin(), hi = h->anchorMax();
        const float at = reversed() ? 1 - n : n;
        (a == 0 ? lo.x : lo.y) = at;
        (a == 0 ? hi.x : hi.y) = at;
        h->SetAnchors(lo, hi);
    }
}

void Slider::UpdateFromPointer(Vector2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect_.Get()) area = RectTransform::Of(h->parent());
    if (!area)
        if (RectTransform* f = fillRect_.Get()) area = RectTransform::Of(f->parent());
    if (!area) area = RectTransform::Of(gameObject());
    Vector2 local;
    if (!area || !area->ScreenPointToLocalPoint(screen, local)) return;
    const Rect& r = area->rect();
    const float len = axis() == 0 ? r.width : r.height;
    if (len <= 0) return;
    // Subtracting the rectangle's low edge makes the position relative to it: with r.x = -100, a
    // width of 200 and local.x = -50, t is 50 / 200 = 0.25, which a reversed slider mirrors to
    // 0.75.
    float t = Mathf::Clamp01(((axis() == 0 ? local.x - r.x : local.y - r.y)) / len);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

bool Slider::SetValueFromUser(float v) {
    bool took = false;
    Engine::Guard("Slider.onValueChanged", [&] {
        if (!IsActive() || !IsInteractable()) return;
        // Records that the move was accepted, not that the value changed: moving to the current
        // value also returns true.
        took = true;
        SetValue(v);
    });
    return took;
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActive() && IsInteractable()) UpdateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActive() && IsInteractable()) UpdateFromPointer(e.position);
}

}  // namespace corvane::platform

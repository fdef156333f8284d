/*
 * Turns value and size into anchors on the handle and leaves the actual placement to
 * RectTransform. Changes to value, size, direction or handle end in UpdateVisuals, but only a
 * changed value can raise onValueChanged.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace corvane::platform {

float Scrollbar::Clamp(float v) const {
    v = Mathf::Clamp01(v);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
    if (steps_ > 1) v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n;
    // Snaps the current value to the new steps; listeners hear of it only if it moves.
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect_.Get();
    if (!h) return;
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float start = value_ * (1 - size_);
    float lo = start, hi = start + size_;
    if (reversed) {
        // Mirrors the span: value 0.25 and size 0.2 give 0.2 to 0.4, reversed 0.6 to 0.8.
        lo = 1 - start - size_;
        hi = 1 - start;
    }
    Vector2 amin = h->anchorMin(), amax = h->anchorMax();
    if (horizontal) {
        amin = {lo, 0};
        amax = {hi, 1};
    } else {
        amin = {0, lo};
        amax = {1, hi};
    }
    h->SetAnchors(amin, amax);
}

}  // namespace corvane::platform

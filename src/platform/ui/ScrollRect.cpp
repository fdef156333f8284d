/*
 * Scrolls by comparing two boxes, view and content, both measured in the viewport's local space by
 * GetBounds, and shifting the content's anchored position. A drag records its start, and each
 * later event computes a target from it that MoveContentTo limits to the enabled axes and the
 * clamp. LateUpdate pulls the content back inside when no drag runs, then compares position and
 * boxes with the last frame's to decide whether to raise onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return RectTransform::Of(gameObject());
}

bool ScrollRect::GetBounds(Bounds& view, Bounds& content) const {
    RectTransform* vp = viewport();
    RectTransform* ct = content_.Get();
    if (!vp || !ct) return false;
    const Rect& vr = vp->rect();
    view = {vr.min(), vr.max()};
    Vector3 corners[4];
    ct->GetWorldCorners(corners);
    const Matrix4x4 toView = vp->LocalToWorld().AffineInverse();
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& w : corners) {
        const Vector3 p = toView.MultiplyPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A content smaller than the view is treated as filling it, grown around its own pivot.
    const Vector2 pivot = ct->pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = At(view.size(), a) - (At(hi, a) - At(lo, a));
        // For a view of 0 to 100 and content of 40 to 100 with pivot 1, the excess of 40 all goes
        // below, giving 0 to 100: a short list stays at the top.
        if (excess > 0) {
            At(lo, a) -= excess * At(pivot, a);
            At(hi, a) += excess * (1 - At(pivot, a));
        }
    }
    content = {lo, hi};
    return true;
}

float ScrollRect::NormalizedAxis(int axis) const {
    Bounds view, content;
    if (!GetBounds(view, content)) return 0;
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return At(view.min, axis) > At(content.min, axis) + 0.001f ? 1.0f : 0.0f;
    // Content from -300 to 100 in a view of 0 to 100 hides 300, and (0 + 300) / 300 = 1, the top.
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }

void ScrollRect::SetNormalizedAxis(int axis, float v) {
    Bounds view, content;
    if (!GetBounds(view, content)) return;
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // With 300 hidden, v = 0.5 puts the content's min 150 below the view's. v is not limited here,
    // and the axis switches are not consulted.
    const float wantMin = At(view.min, axis) - v * hidden;
    Vector2 pos = content_->anchoredPosition();
    const float moved = At(pos, axis) + (wantMin - At(content.min, axis));
    if (std::fabs(moved - At(pos, axis)) > 0.01f) {
        At(pos, axis) = moved;
        content_->SetAnchoredPosition(pos);
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movement_ == MovementType::Unrestricted) return offset;
    Bounds view, content;
    if (!GetBounds(view, content)) return offset;
    if (horizontal_) {
        const float lo = content.min.x + delta.x, hi = content.max.x + delta.x;
        // A gap at the left edge. For a view of 0 to 100 and content of -50 to 150, a delta of 70
        // leaves lo at 20, so the offset is -20 and the net move 50.
        if (view.min.x - lo < -0.001f) offset.x = view.min.x - lo;
        else if (view.max.x - hi > 0.001f) offset.x = view.max.x - hi;
    }
    if (vertical_) {
        const float lo = content.min.y + delta.y, hi = content.max.y + delta.y;
        if (view.max.y - hi > 0.001f) offset.y = view.max.y - hi;
        else if (view.min.y - lo < -0.001f) offset.y = view.min.y - lo;
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 target) {
    RectTransform* ct = content_.Get();
    if (!ct) return;
    const Vector2 now = ct->anchoredPosition();
    if (!horizontal_) target.x = now.x;
    if (!vertical_) target.y = now.y;
    target = target + ClampOffset(target - now);
    if (!(target == now)) ct->SetAnchoredPosition(target);
}

bool ScrollRect::ScrollFromUser(Vector2 delta) {
    if (!isActiveAndEnabled() || !content_) return false;
    // Screen pixels to the content's parent units (canvas scale and any scaling in between).
    Vector2 a, b;
    RectTransform* vp = viewport();
    if (!vp->ScreenPointToLocalPoint({0, 0}, a) || !vp->ScreenPointToLocalPoint(delta, b)) return false;
    // Subtracting two converted points cancels the viewport's own position: at a scale of 2, 20
    // pixels become 10 units.
    MoveContentTo(content_->anchoredPosition() + (b - a));
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    // From where the finger went down, so the list does not lag by the drag threshold.
    if (!viewport()->ScreenPointToLocalPoint(e.pressPosition, dragStartLocal_)) return;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!viewport()->ScreenPointToLocalPoint(e.position, local)) return;
    // Measured from the start of the drag, not the last event, so movement lost to the clamp does
    // not add up: after overshooting an edge, the content moves again once the finger is back
    // where it met that edge.
    MoveContentTo(contentStart_ + (local - dragStartLocal_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* ct = content_.Get();
    if (!ct) return;
    if (movement_ == MovementType::Clamped && !dragging_) {
        // Runs before the comparison below, so listeners get the corrected position.
        const Vector2 off = ClampOffset({0, 0});
        if (off.x != 0 || off.y != 0) ct->SetAnchoredPosition(ct->anchoredPosition() + off);
    }
    Bounds view, content;
    if (!GetBounds(view, content)) return;
    const Vector2 pos = ct->anchoredPosition();
    const bool changed = !(pos == prevPosition_) || !(view == prevView_) || !(content == prevContent_);
    // Stored before the event is raised, so a move made by a listener shows up as a change next
    // frame.
    prevPosition_ = pos;
    prevView_ = view;
    prevContent_ = content;
    if (!primed_) {
        primed_ = true;
        return;
    }
    if (changed) onValueChanged.Raise(normalizedPosition());
}

}  // namespace corvane::platform

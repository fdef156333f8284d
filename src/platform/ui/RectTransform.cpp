/*
 * Keeps a widget's rectangle and its plain local position in step. Each setter first takes in a
 * move made through Transform, changes the layout values, then has Refresh recompute the anchor
 * point, rectangle and local position, going on to child rectangles if this one changed. written_
 * links the two sides: a local position that differs from it was set from outside and is turned
 * back into an anchored position.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/GameObject.h"

namespace corvane::platform {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

GameObject* RectTransform::CreateAt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size,
                                    Vector2 pos) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent, false);
    auto* rt = Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

RectTransform* RectTransform::Of(const GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

Rect RectTransform::ParentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect_ : Rect{};
}

// Measures against the anchorRef_ of the last Refresh, so it must run before that is replaced.
// With anchorRef_.x 50 and written_.x 60, a tween to x = 80 gives an anchored x of 30.
void RectTransform::Reconcile() const {
    const Vector3& l = localPosition();
    if (l.x == written_.x && l.y == written_.y) return;
    anchoredPosition_ = Vector2{l.x, l.y} - anchorRef_;
    written_ = {l.x, l.y};
}

void RectTransform::Refresh(bool keepLocalPosition) {
    if (!keepLocalPosition) Reconcile();
    const Rect pr = ParentRect();
    const Vector2 amin = pr.min() + Mul(anchorMin_, pr.size());
    const Vector2 amax = pr.min() + Mul(anchorMax_, pr.size());
    anchorRef_ = amin + Mul(amax - amin, pivot_);
    // In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give a width of 180; with
    // pivot 0.5 the rectangle then runs from -90 to 90.
    const Vector2 size = amax - amin + sizeDelta_;
    const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};

    const Vector3 l = localPosition();
    // Here the local position is the given value and the anchored position follows from it; in the
    // other branch it is the reverse, and z is kept.
    if (keepLocalPosition) {
        anchoredPosition_ = Vector2{l.x, l.y} - anchorRef_;
        written_ = {l.x, l.y};
    } else {
        const Vector2 want = anchorRef_ + anchoredPosition_;
        if (want.x != l.x || want.y != l.y) SetLocalPosition({want.x, want.y, l.z});
        written_ = want;
    }
    // Children are placed inside this rectangle, not by where it sits, so a pure move stops here.
    // A pivot change shifts the rectangle's min and so does reach them.
    if (r == rect_) return;
    rect_ = r;
    for (Transform* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Refresh();
}

void RectTransform::OnParentChanged(bool keepWorldPosition) {
    // Without keepWorldPosition the local position is still the one measured against the old parent,
    // so Refresh's reconcile (against the old anchor point) reads the anchored position correctly.
    Refresh(keepWorldPosition);
}

Vector2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_); }

void RectTransform::SetAnchorMin(Vector2 v) {
    Reconcile();
    anchorMin_ = v;
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Reconcile();
    anchorMax_ = v;
    Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Reconcile();
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 v) {
    Reconcile();
    pivot_ = v;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Reconcile();
    sizeDelta_ = v;
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Without this, Refresh would find the outside move itself and overwrite the new value with
    // the old place.
    Reconcile();
    anchoredPosition_ = v;
    Refresh();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Reconcile();
    const Vector2 d = v - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
    // The upper-right corner stays put. From size 100, pivot 0.5 and position 0, an offset of -30
    // gives d = 20, size 80 and position 10, so offsetMax is still 50.
    sizeDelta_ = sizeDelta_ - d;
    anchoredPosition_ = anchoredPosition_ + Mul(d, Vector2::one() - pivot_);
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Reconcile();
    const Vector2 d = v - (anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_));
    sizeDelta_ = sizeDelta_ + d;
    // Moving by the pivot's share of the growth keeps the lower-left corner in place.
    anchoredPosition_ = anchoredPosition_ + Mul(d, pivot_);
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Reconcile();
    const int a = int(axis);
    const Vector2 ps = ParentRect().size();
    // The anchors already supply part of the size: for 80 in a parent of 200 with anchors 0.25 and
    // 0.75, sizeDelta becomes 80 - 100 = -20.
    At(sizeDelta_, a) = size - At(ps, a) * (At(anchorMax_, a) - At(anchorMin_, a));
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Reconcile();
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    At(anchorMin_, a) = anchor;
    At(anchorMax_, a) = anchor;
    At(sizeDelta_, a) = size;
    // The position is the pivot's, not the edge's. Right with inset 10, size 40 and pivot 0.5
    // gives -30, so the rectangle spans -50 to -10 from the parent's right edge.
    At(anchoredPosition_, a) = end ? -inset - size * (1.0f - At(pivot_, a)) : inset + size * At(pivot_, a);
    Refresh();
}

void RectTransform::Stretch() {
    Reconcile();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Refresh();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Matrix4x4& m = LocalToWorld();
    const Rect& r = rect_;
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    // The screen looks straight down the z axis, so solve  screen = o + u*ex + v*ey  in x-y.
    const Matrix4x4& m = LocalToWorld();
    const Vector3 o = m.GetPosition();
    const Vector3 ex = m.MultiplyVector({1, 0, 0});
    const Vector3 ey = m.MultiplyVector({0, 1, 0});
    const float det = ex.x * ey.y - ex.y * ey.x;
    // A widget scaled to zero along an axis cannot be inverted. `local` is left unset then, so
    // callers must test the result before reading it.
    if (std::fabs(det) < 1e-12f) return false;
    const float px = screen.x - o.x, py = screen.y - o.y;
    local = {(px * ey.y - py * ey.x) / det, (ex.x * py - ex.y * px) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && rect_.Contains(local);
}

}  // namespace corvane::platform

// The transform of a widget: a rectangle placed by anchors, pivot, size and position in its parent's rectangle.
//
// Everything is measured in the parent's local units (canvas units; the root canvas turns them into
// screen pixels). With the parent rectangle P:
//   anchor corners  Amin = P.min + anchorMin * P.size,  Amax = P.min + anchorMax * P.size
//   own size        (Amax - Amin) + sizeDelta                  (anchors apart = stretch with the parent)
//   pivot position  lerp(Amin, Amax, pivot) + anchoredPosition  = the transform's localPosition (x, y)
//   offsetMin / offsetMax: the lower-left / upper-right corners' distance from Amin / Amax.
// The local position stays the plain Transform's: code that moves the object through Transform (tweens,
// SetPosition) moves the rectangle, and anchoredPosition reads the new place. When the parent's
// rectangle changes, anchoredPosition is kept and the children follow. Re-parenting keeps the world
// position with keepWorldPosition, else the anchored position (as Instantiate(model, parent) wants).
// A RectTransform whose parent is not one treats the parent's rectangle as empty at its origin.
// Widgets lie in the x-y plane; they may be scaled and turned about z.
#pragma once
#include <string>
#include "platform/Transform.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class GameObject;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;

    // The object's transform as a RectTransform, or null when it has a plain one.
    static RectTransform* Of(const GameObject* go);
    static RectTransform* Of(Transform* t) { return dynamic_cast<RectTransform*>(t); }
    // A new object under `parent` with a rectangle of `size` anchored (both anchors) at `anchor`,
    // `pos` from it: what code-built widgets start from.
    static GameObject* CreateAt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 pos);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in the object's own local space (its pivot at the origin).
    const Rect& rect() const { return rect_; }
    // Gives the rectangle this size along the axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the edge to the parent's same edge (both anchors there), `inset` in from it, with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors (0,0)-(1,1), no offsets: fills the parent exactly.
    void Stretch();

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The axis-aligned world rectangle around the corners: what hit tests and drawing use.
    Rect worldRect() const;
    // A screen (= world x-y) point in the rectangle's local space; false if the rectangle is degenerate.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

protected:
    void OnParentChanged(bool keepWorldPosition) override;

private:
    Rect ParentRect() const;
    // Takes in a move made through the plain Transform since our last write (tweens, SetPosition).
    void Reconcile() const;
    // Recomputes the anchor point, the rectangle and the local position from the current values,
    // then lets the children follow if the rectangle changed.
    void Refresh(bool keepLocalPosition = false);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{};
    mutable Vector2 written_{};  // local x, y as we last wrote or read it
    Vector2 anchorRef_{};        // lerp(Amin, Amax, pivot) in the parent's space
    Rect rect_{-50, -50, 100, 100};
};

}  // namespace corvane::platform

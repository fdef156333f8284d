// Lays the active children of its object out in a grid of equal cells (bag grids, lists, card rows).
//
// While enabled it places the children every frame (in LateUpdate, after tweens) and owns their
// anchors (top-left corner of the parent), size (cellSize) and anchored position; disable it to move
// them by hand. Inactive children are left out and keep their place. ApplyLayout() places them now.
#pragma once
#include "platform/Component.h"
#include "platform/ui/UiTypes.h"

namespace corvane::platform {

class RectTransform;

class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };  // which way the cells fill first
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s) { cellSize_ = s; }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    // The size the grid wants for its children (padding included): what a ContentSizeFitter uses.
    // Horizontal: one column (min) / the constraint's or a square-ish column count (preferred);
    // vertical: the rows the cells need at the current width.
    Vector2 minSize() const;
    Vector2 preferredSize() const;

    // Fits the object first if it also has an enabled ContentSizeFitter, then places the children.
    void ApplyLayout();
    void LateUpdate() override { ApplyLayout(); }

    uint8_t FramePhases() const override { return kLateUpdatePhase; }

private:
    int ActiveChildCount() const;
    float StartOffset(int axis, float requiredWithoutPadding) const;

    RectOffset padding_;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace corvane::platform

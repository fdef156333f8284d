/*
 * Works out how many columns and rows the active children need, reports the size that takes, and
 * places the children in their cells. ApplyLayout lets an enabled ContentSizeFitter resize the
 * object first, which calls back into minSize or preferredSize. It then takes the cell counts from
 * the constraint or the new rectangle, and the start offset from the alignment. Children are
 * numbered in sibling order, skipping those not laid out, and that number gives the column and
 * row.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

namespace {
bool IsLaidOut(Transform* c) { return c->gameObject()->activeInHierarchy() && RectTransform::Of(c); }
// Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows, and no children give 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    for (Transform* c : transform()->children()) n += IsLaidOut(c) ? 1 : 0;
    return n;
}

Vector2 GridLayoutGroup::minSize() const {
    const int n = ActiveChildCount();
    int cols = 1;
    if (constraint_ == Constraint::FixedColumnCount) cols = constraintCount_;
    else if (constraint_ == Constraint::FixedRowCount) cols = CeilDiv(n, constraintCount_);
    // The height is the preferred one; the width differs just for a flexible grid, which is
    // content with one column.
    Vector2 s = preferredSize();
    s.x = float(padding_.horizontal()) + (cellSize_.x + spacing_.x) * float(cols) - spacing_.x;
    return s;
}

Vector2 GridLayoutGroup::preferredSize() const {
    const int n = ActiveChildCount();
    int cols = 1, rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cols = constraintCount_;
        rows = CeilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cols = CeilDiv(n, constraintCount_);
        rows = constraintCount_;
    } else {
        // Columns aim at a square, 3 for 5 children, but rows follow the current width: at 250
        // wide with cells of 100 and no padding or spacing, 2 fit, so 5 children need 3 rows.
        cols = int(std::ceil(std::sqrt(float(n))));
        const auto* rt = RectTransform::Of(gameObject());
        const float width = rt ? rt->rect().width : 0;
        const int fit = std::max(1, int(std::floor((width - float(padding_.horizontal()) + spacing_.x + 0.001f) /
                                                   (cellSize_.x + spacing_.x))));
        rows = CeilDiv(n, fit);
    }
    // Gaps lie between cells, so one is taken off: 3 columns of 100 with spacing 10 take 110 * 3 -
    // 10 = 320, plus padding.
    return {float(padding_.horizontal()) + (cellSize_.x + spacing_.x) * float(cols) - spacing_.x,
            float(padding_.vertical()) + (cellSize_.y + spacing_.y) * float(rows) - spacing_.y};
}

float GridLayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const auto* rt = RectTransform::Of(gameObject());
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    const float required = requiredWithoutPadding + float(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // Negative when the cells do not fit; the alignment factor then shifts them back past the
    // padding. With a surplus of 100 and a factor of 0.5 they start 50 after it.
    const float surplus = available - required;
    return float(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(childAlignment_, axis);
}

void GridLayoutGroup::ApplyLayout() {
    if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled()) fitter->Fit();
    auto* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const int n = ActiveChildCount();
    if (n == 0) return;
    const Rect& r = rt->rect();

    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        auto fit = [](float space, float pad, float cell, float gap) {
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, int(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(r.width, float(padding_.horizontal()), cellSize_.x, spacing_.x);
        cellsY = fit(r.height, float(padding_.vertical()), cellSize_.y, spacing_.y);
    }

    // The corner's value holds two flags: LowerLeft = 2 gives cornerX 0 and cornerY 1, so only
    // rows are mirrored.
    const int cornerX = int(startCorner_) % 2, cornerY = int(startCorner_) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Alignment and mirroring use the block really occupied: if 4 cells fit across but there
        // are 3 children, actualX is 3.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    const float reqX = float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x;
    const float reqY = float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y;
    const float startX = StartOffset(0, reqX), startY = StartOffset(1, reqY);

    int i = 0;
    for (Transform* c : transform()->children()) {
        if (!IsLaidOut(c)) continue;
        auto* child = RectTransform::Of(c);
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 cells per row, child 5 lands in column 2 of row 1.
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Mirrored within the occupied block: of 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // x measured right from the left edge, y down from the top edge.
        const float x = startX + (cellSize_.x + spacing_.x) * float(px);
        const float y = startY + (cellSize_.y + spacing_.y) * float(py);
        const Vector2 pv = child->pivot();
        // With both anchors on one point, the size delta is the size itself. The position is the
        // pivot's, with y up: a 100 by 100 cell at the corner with a centred pivot gets (50, -50).
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(cellSize_);
        child->SetAnchoredPosition({x + cellSize_.x * pv.x, -y - cellSize_.y * (1 - pv.y)});
        ++i;
    }
}

}  // namespace corvane::platform

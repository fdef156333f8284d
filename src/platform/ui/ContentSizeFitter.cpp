/*
 * Sets the object's width and then its height from the size its grid reports, leaving alone an
 * axis whose mode is Unconstrained.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace corvane::platform {

void ContentSizeFitter::Fit() {
    auto* rt = RectTransform::Of(gameObject());
    auto* grid = GetComponent<GridLayoutGroup>();
    if (!rt || !grid || !grid->enabled()) return;
    // Width first: the rows a flexible grid needs depend on it.
    if (horizontal_ != FitMode::Unconstrained) {
        const Vector2 s = horizontal_ == FitMode::MinSize ? grid->minSize() : grid->preferredSize();
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
    }
    // The grid is asked again here, because the width set above can change how many rows a
    // flexible grid reports.
    if (vertical_ != FitMode::Unconstrained) {
        const Vector2 s = vertical_ == FitMode::MinSize ? grid->minSize() : grid->preferredSize();
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
    }
}

}  // namespace corvane::platform

// The bag grid: a fixed set of cell objects that shows any number of items by moving rows from one end
// to the other while the scroll view scrolls and refilling them through updateChildrenCallback.
//
// Lives on the grid's content object (a child of the viewport, which is a child of the scroll view),
// next to a GridLayoutGroup with a fixed column count (or a fixed row count filling column by column,
// start axis vertical, for a sideways list) and a
// ContentSizeFitter. The cells are the content's children when the grid is first set up; their number
// never changes. Set-up (InitSetAmount) waits one frame so the layout has placed the cells, then reads
// the layout once and switches it and the fitter off.
//
// The content is sized once per set-up for all `amount` items (so the scroll view's range and bar
// show the whole bag); scrolling only moves cells: after every value change of the scroll view, rows
// (columns) that have left the view by more than one row are moved to the other end, as many as the
// move needs, each filled with the data index of its new place or hidden past the last item. A refill
// is the second form of the set-up: cells back to their first places, the content back to the top.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/UiTypes.h"

namespace corvane {

namespace platform {
class RectTransform;
class ScrollRect;
class GridLayoutGroup;
class ContentSizeFitter;
class GameObject;
}  // namespace platform

class InfinityGridLayoutGroup : public platform::Component {
public:
    // Fills cell `cell` with data item `index`.
    std::function<void(int index, platform::Transform* cell)> updateChildrenCallback;

    // Shows `count` items: starts the set-up routine (when the grid is next enabled, if it is not now).
    void InitSetAmount(int count);
    // Moves the rows that have scrolled out of the view; called on the scroll view's value changes.
    void UpdateChildrenInfo();
    // The set-up routine (waits one frame first).
    platform::Routine InitChildren();

    // --- state, for the page and tests ---
    int amount = 0;
    int childrenAmount = 0;   // cells, counted at the first set-up
    int constraintCount = 1;  // cells per row (columns) or per column (rows)
    int realIndex = -1;       // data index shown by the last cell
    bool hasInit = false;
    // The cells in sibling order.
    const std::vector<platform::RectTransform*>& Children() const { return children; }
    // The data index cell `cell` shows, or -1 when it is hidden (kept in step with the fills).
    int IndexOf(const platform::Transform* cell) const;
    // How many whole cells a refill or a scroll has filled since the grid was made (for benchmarks).
    long fills() const { return fills_; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool Vertical() const { return vertical_; }
    // Row (column) pitch along the scrolling axis, and the lines the cells form.
    float Pitch() const;
    int CellLines() const;
    int DataLines() const;
    // Where the cell showing line `line`, slot `slot` sits.
    platform::Vector2 PlaceOf(int line, int slot) const;
    // The first line the view needs (one line of margin before it), within the lines there are.
    int WantedFirstLine() const;
    void Fill(platform::RectTransform* cell, int index);
    void RebuildChildren();
    void SizeContent();

    float _scale = 1;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::GridLayoutGroup> gridLayoutGroup;
    platform::Ref<platform::ContentSizeFitter> contentSizeFitter;
    std::vector<platform::RectTransform*> children;  // sibling order; owned by the content (never destroyed)
    float childHeight = 0, childWidth = 0;
    platform::Vector2 spacing_;
    platform::RectOffset padding_;
    platform::Vector2 startPosition;
    platform::Vector2 gridLayoutSize, gridLayoutPos;
    std::map<const platform::Transform*, platform::Vector2> childsAnchoredPosition;
    std::map<const platform::Transform*, int> childsSiblingIndex;
    std::map<const platform::Transform*, int> shown_;  // cell -> data index (-1 hidden)
    int firstLine_ = 0;   // the line the first cell row shows
    bool vertical_ = true;
    bool setupPending_ = false;  // a set-up asked for and not finished yet
    uint64_t scrollListener_ = 0;
    long fills_ = 0;
    platform::CoroutineRef setup_;
};

}  // namespace corvane

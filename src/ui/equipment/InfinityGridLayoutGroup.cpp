/*
 * Moves a small set of cells along a scrolled content object so that they stand for a longer list.
 * InitSetAmount records the count and starts InitChildren, which first measures the layout and
 * hooks the scroll view, and on later runs puts the cells back as measured. Scrolling then drives
 * UpdateChildrenInfo, which compares firstLine_ with WantedFirstLine and moves lines using PlaceOf
 * and Fill. The arithmetic needs `children` in sibling order: entry i is line i / constraintCount,
 * counted from firstLine_, and slot i % constraintCount. RebuildChildren restores that order after
 * a line has moved.
 */
#include "ui/equipment/InfinityGridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace corvane {

using platform::RectTransform;
using platform::Vector2;

void InfinityGridLayoutGroup::Start() {}

void InfinityGridLayoutGroup::OnDestroy() {
    // A listener id of 0 means none was attached.
    if (scrollRect && scrollListener_) scrollRect->onValueChanged.RemoveListener(scrollListener_);
}

void InfinityGridLayoutGroup::InitSetAmount(int count) {
    amount = std::max(0, count);
    // Stays true until InitChildren reaches its end, so a request stopped during its one-frame
    // wait is not lost.
    setupPending_ = true;
    // A grid being shown is enabled after its page: its set-up waits for that (OnEnable).
    if (!isActiveAndEnabled()) return;
    // Ends a set-up still waiting for its frame, so two calls in a row lead to one fill, with the
    // later count.
    if (setup_) StopCoroutine(setup_);
    setup_ = StartCoroutine(InitChildren());
}

void InfinityGridLayoutGroup::OnEnable() {
    // A set-up asked for while hidden, or cut short by hiding, runs now.
    if (setupPending_) InitSetAmount(amount);
}

int InfinityGridLayoutGroup::IndexOf(const platform::Transform* cell) const {
    auto it = shown_.find(cell);
    return it == shown_.end() ? -1 : it->second;
}

float InfinityGridLayoutGroup::Pitch() const { return vertical_ ? childHeight + spacing_.y : childWidth + spacing_.x; }

int InfinityGridLayoutGroup::CellLines() const {
    // Rounds up, so a part-filled line counts: 10 cells at 4 per line give (10 + 3) / 4 = 3 lines.
    // DataLines does the same for the items.
    return constraintCount > 0 ? (childrenAmount + constraintCount - 1) / constraintCount : 0;
}

int InfinityGridLayoutGroup::DataLines() const { return constraintCount > 0 ? (amount + constraintCount - 1) / constraintCount : 0; }

Vector2 InfinityGridLayoutGroup::PlaceOf(int line, int slot) const {
    // Slot places come from the first line as the layout put it; lines follow at the pitch.
    Vector2 base{};
    auto it = std::find_if(childsSiblingIndex.begin(), childsSiblingIndex.end(),
                           [slot](const auto& e) { return e.second == slot; });
    if (it != childsSiblingIndex.end()) base = childsAnchoredPosition.at(it->first);
    if (vertical_) return {base.x, base.y - Pitch() * float(line)};
    return {base.x + Pitch() * float(line), base.y};
}

int InfinityGridLayoutGroup::WantedFirstLine() const {
    if (!rectTransform || Pitch() <= 0) return 0;
    const Vector2 p = rectTransform->anchoredPosition();
    // How far the content has moved towards its end since set-up.
    const float moved = vertical_ ? p.y - gridLayoutPos.y : gridLayoutPos.x - p.x;
    const int seen = int(std::floor(moved / (Pitch() * _scale)));
    const int wanted = seen - 1;  // one line of margin before the view
    // Stops where the cells cover the last data line: 10 data lines on 6 cell lines give 4. When
    // the items fit into the cells this is 0 and nothing moves.
    const int last = std::max(0, DataLines() - CellLines());
    return std::clamp(wanted, 0, last);
}

void InfinityGridLayoutGroup::Fill(RectTransform* cell, int index) {
    // Places past the last item, and the -1 from the set-up, hide the cell without calling the
    // callback.
    if (index < 0 || index >= amount) {
        cell->gameObject()->SetActive(false);
        shown_[cell] = -1;
        return;
    }
    cell->gameObject()->SetActive(true);
    shown_[cell] = index;
    ++fills_;
    if (updateChildrenCallback) updateChildrenCallback(index, cell);
}

// Must follow each moved line, because UpdateChildrenInfo picks cells by their position in
// `children`.
void InfinityGridLayoutGroup::RebuildChildren() {
    std::sort(children.begin(), children.end(),
              [](const RectTransform* a, const RectTransform* b) { return a->GetSiblingIndex() < b->GetSiblingIndex(); });
}

void InfinityGridLayoutGroup::SizeContent() {
    // The set-up size held the cells' lines; the content now spans the data's lines instead.
    const int missing = CellLines() - DataLines();
    Vector2 size = gridLayoutSize;
    if (vertical_)
        size.y -= Pitch() * float(missing);
    else
        size.x -= Pitch() * float(missing);
    if (vertical_ ? size.y < 0 : size.x < 0) (vertical_ ? size.y : size.x) = 0;
    rectTransform->SetSizeDelta(size);
}

platform::Routine InfinityGridLayoutGroup::InitChildren() {
    co_await platform::NextFrame{};
    if (!hasInit) {
        rectTransform = RectTransform::Of(gameObject());
        if (!rectTransform) {
            platform::Debug::LogError("InfinityGridLayoutGroup: " + gameObject()->name() + " has no RectTransform");
            // hasInit and setupPending_ keep their values, so the next enable tries the set-up
            // again.
            co_return;
        }
        if (auto* grid = GetComponent<platform::GridLayoutGroup>()) {
            gridLayoutGroup = grid;
            // The layout has to place the cells before their positions are recorded below. It is
            // then switched off, since it would pull moved cells back into its own arrangement.
            grid->ApplyLayout();
            constraintCount = grid->constraintCount();
            vertical_ = grid->constraint() != platform::GridLayoutGroup::Constraint::FixedRowCount;
            childHeight = grid->cellSize().y;
            childWidth = grid->cellSize().x;
            spacing_ = grid->spacing();
            padding_ = grid->padding();
            grid->SetEnabled(false);
        }
        if (auto* fitter = GetComponent<platform::ContentSizeFitter>()) {
            contentSizeFitter = fitter;
            // Left on, the fitter would compete with the size SizeContent sets.
            fitter->SetEnabled(false);
        }
        gridLayoutPos = rectTransform->anchoredPosition();
        gridLayoutSize = rectTransform->sizeDelta();
        platform::Transform* viewport = transform()->parent();
        platform::Transform* view = viewport ? viewport->parent() : nullptr;
        if (view) scrollRect = view->gameObject()->GetComponent<platform::ScrollRect>();
        if (scrollRect) {
            platform::Ref<InfinityGridLayoutGroup> self(this);
            // Attached in the first-run branch alone, so refills do not add further listeners.
            scrollListener_ = scrollRect->onValueChanged.AddListener([self](Vector2) {
                if (self) self->UpdateChildrenInfo();
            });
        }
        childrenAmount = transform()->childCount();
        for (int i = 0; i < childrenAmount; ++i) {
            platform::Transform* c = transform()->GetChild(i);
            auto* rt = RectTransform::Of(c);
            if (!rt) continue;
            childsAnchoredPosition[c] = rt->anchoredPosition();
            childsSiblingIndex[c] = i;
        }
    } else {
        // Back to the measured position and size, which WantedFirstLine and SizeContent take as
        // their starting point.
        rectTransform->SetAnchoredPosition(gridLayoutPos);
        rectTransform->SetSizeDelta(gridLayoutSize);
        children.clear();
        realIndex = -1;
        for (int i = 0; i < transform()->childCount(); ++i) {
            platform::Transform* c = transform()->GetChild(i);
            if (!childsSiblingIndex.count(c))
                platform::Debug::LogError("InfinityGridLayoutGroup: cell " + c->gameObject()->name() + " has no recorded place");
        }
        // Sibling order first (by the recorded index), then each cell back to its first place.
        std::vector<std::pair<int, platform::Transform*>> order;
        for (const auto& [cell, index] : childsSiblingIndex) order.emplace_back(index, const_cast<platform::Transform*>(cell));
        // Ascending order matters: with places 0 to k-1 already right, putting a cell at k does
        // not shift them.
        std::sort(order.begin(), order.end());
        for (const auto& [index, cell] : order) {
            cell->SetSiblingIndex(index);
            if (auto* rt = RectTransform::Of(cell)) rt->SetAnchoredPosition(childsAnchoredPosition[cell]);
        }
    }
    children.clear();
    shown_.clear();
    firstLine_ = 0;
    const int cells = transform()->childCount();
    for (int i = 0; i < cells; ++i) {
        auto* rt = RectTransform::Of(transform()->GetChild(i));
        if (!rt) continue;
        rt->gameObject()->SetActive(true);
        children.push_back(rt);
        // After a set-up, sibling i shows item i. With 30 cells and 12 items, cells 12 to 29 are
        // hidden.
        Fill(rt, i < amount ? i : -1);
    }
    startPosition = rectTransform->anchoredPosition();
    hasInit = true;
    realIndex = int(children.size()) - 1;
    SizeContent();
    setupPending_ = false;
}

void InfinityGridLayoutGroup::UpdateChildrenInfo() {
    if (!hasInit || !rectTransform || constraintCount <= 0) return;
    // Does nothing while the content holds more children than were counted at the first set-up.
    if (transform()->childCount() > childrenAmount) return;
    const int wanted = WantedFirstLine();
    const int lines = CellLines();
    // Far jumps refill every line in place rather than walking row by row.
    if (std::abs(wanted - firstLine_) >= lines) {
        firstLine_ = wanted;
        for (size_t i = 0; i < children.size(); ++i) {
            const int line = int(i) / constraintCount, slot = int(i) % constraintCount;
            children[i]->SetAnchoredPosition(PlaceOf(firstLine_ + line, slot));
            Fill(children[i], (firstLine_ + line) * constraintCount + slot);
        }
    }
    while (firstLine_ < wanted) {
        // The first line has left the view: it becomes the last.
        const int newLine = firstLine_ + lines;
        for (int s = 0; s < constraintCount && s < int(children.size()); ++s) {
            RectTransform* cell = children[size_t(s)];
            cell->SetAsLastSibling();
            cell->SetAnchoredPosition(PlaceOf(newLine, s));
            Fill(cell, newLine * constraintCount + s);
        }
        ++firstLine_;
        RebuildChildren();
    }
    while (firstLine_ > wanted) {
        // The view went back: the last line comes to the front.
        const int newLine = firstLine_ - 1;
        const int n = int(children.size());
        // Index of the first cell in the last line: 30 cells at 5 per line give 29 / 5 * 5 = 25.
        const int lastLineStart = (n - 1) / constraintCount * constraintCount;
        // Runs from the last slot down, because each cell is put in front of the one before; slot
        // 0 goes last and ends up first.
        for (int s = constraintCount - 1; s >= 0; --s) {
            const int at = lastLineStart + s;
            if (at >= n) continue;
            RectTransform* cell = children[size_t(at)];
            cell->SetAsFirstSibling();
            cell->SetAnchoredPosition(PlaceOf(newLine, s));
            Fill(cell, newLine * constraintCount + s);
        }
        --firstLine_;
        RebuildChildren();
    }
    // The place number of the last cell, which can lie past the last item.
    realIndex = (firstLine_ + lines) * constraintCount - 1;
    startPosition = rectTransform->anchoredPosition();
}

}  // namespace corvane

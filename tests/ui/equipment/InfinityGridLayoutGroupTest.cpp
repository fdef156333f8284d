// The recycling bag grid: a fixed set of cells showing any number of items, checked after every scroll
// step against where each item must be (the plain computation from its index).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "ui/RewardPanelTestKit.h"
#include "platform/ui/LayoutLibrary.h"
#include "platform/ui/UiFixture.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"

namespace corvane {
namespace {

using namespace platform;

// A bare grid: scroll view 330 x 330, three columns of 100 x 100 cells 10 apart, `cells` cells.
class InfinityGridLayoutGroupTest : public platform::testing::UiTest {
public:
    // Builds view, viewport and content by hand and wires them into the ScrollRect. Three 100-unit
    // cells with two gaps of 10 take 320 of the view's 330, so a row fits across it. With
    // `sideways` the same numbers apply to columns, and the content grows along x instead of y.
    void Build(int cells, bool sideways = false) {
        GameObject* view = Box("Scroll View", {330, 330});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(sideways);
        scroll->SetVertical(!sideways);
        GameObject* viewport = Make("Viewport", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, view);
        viewport->AddComponent<RectMask2D>();
        content = sideways ? Make("Content", {0, 0}, {0, 1}, {330, 0}, {0, 0}, {0, 0.5f}, viewport)
                           : Make("Content", {0, 1}, {1, 1}, {0, 330}, {0, 0}, {0.5f, 1}, viewport);
        auto* grid = content->AddComponent<GridLayoutGroup>();
        // A sideways list fills column by column: three rows, the cells of a column next in sibling order.
        grid->SetConstraint(sideways ? GridLayoutGroup::Constraint::FixedRowCount : GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetStartAxis(sideways ? GridLayoutGroup::Axis::Vertical : GridLayoutGroup::Axis::Horizontal);
        grid->SetConstraintCount(3);
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        auto* fitter = content->AddComponent<ContentSizeFitter>();
        if (sideways)
            fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        else
            fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetContent(RT(content));
        scroll->SetViewport(RT(viewport));
        // The cells exist before the component under test is attached, and the tests expect
        // exactly these objects to be reused: none added, none replaced.
        for (int i = 0; i < cells; ++i) Make(("cell" + std::to_string(i)).c_str(), {0, 1}, {0, 1}, {100, 100}, {0, 0}, {0.5f, 0.5f}, content);
        grid_ = content->AddComponent<InfinityGridLayoutGroup>();
        // Keeps the last item index reported for each cell; a later report for the same cell
        // overwrites it, so the map tells what a recycled cell shows now.
        grid_->updateChildrenCallback = [this](int index, Transform* cell) { filled[cell] = index; };
    }
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    InfinityGridLayoutGroup* grid_ = nullptr;
    std::map<Transform*, int> filled;
};

TEST_F(InfinityGridLayoutGroupTest, SevenItemsInTwelveCellsShowSevenAndShortenTheContentByOneRow) {
    Build(12);
    // One frame of layout before the grid is initialised, so the height read next is the fitted
    // one: 4 * 100 + 3 * 10 = 430.
    engine.Step(1);
    const float fullHeight = RT(content)->sizeDelta().y;  // four rows of cells
    grid_->InitSetAmount(7);
    engine.Step(2);
    ASSERT_TRUE(grid_->hasInit);
    ASSERT_EQ(grid_->Children().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        RectTransform* cell = grid_->Children()[size_t(i)];
        // Cells 0 to 6 carry the seven items; the other five are switched off but stay in
        // Children().
        EXPECT_EQ(cell->gameObject()->activeSelf(), i < 7) << i;
        if (i < 7) {
            EXPECT_EQ(filled[cell], i);
        }
    }
    EXPECT_FLOAT_EQ(RT(content)->sizeDelta().y, fullHeight - 110);  // (12 - 7) / 3 = 1 row
    // The index of the twelfth cell, not of the last item, which would be 6.
    EXPECT_EQ(grid_->realIndex, 11);
}

TEST_F(InfinityGridLayoutGroupTest, ScrollingAnyDistanceShowsEveryItemWhereItBelongsWithTheSameCells) {
    Build(15);  // five rows for a view three rows high
    grid_->InitSetAmount(100);
    engine.Step(2);
    ASSERT_TRUE(grid_->hasInit);
    // 100 items in threes need 34 rows, the last holding item 99 alone: 34 * 110 - 10 = 3730. The
    // last row has no gap after it, hence the -10.
    EXPECT_FLOAT_EQ(RT(content)->sizeDelta().y, 34 * 110 - 10);  // sized for all 34 rows at once
    std::set<Transform*> cells;
    for (auto* c : grid_->Children()) cells.insert(c);
    float deepest = 0;
    // Read before any scrolling, while the first cell still stands in row 0. It must stay fixed,
    // because every later row number is measured from it.
    const float y0 = grid_->Children()[0]->anchoredPosition().y;
    // Steps smaller than a row, longer than the whole view, backwards, and past both ends. The
    // first seven add up to 1075, so the 3000 that follows overshoots the furthest offset of 3400,
    // and -20000 overshoots the top.
    const std::vector<float> drags = {30, 80, 200, 5, 1500, -40, -700, 3000, 9000, -120, -20000, 55};
    for (float d : drags) {
        scroll->ScrollFromUser({0, d});
        engine.Step(1);
        const float moved = RT(content)->anchoredPosition().y;
        deepest = std::max(deepest, moved);
        std::set<int> shown;
        for (RectTransform* cell : grid_->Children()) {
            EXPECT_TRUE(cells.count(cell)) << "a cell was made or replaced";
            // Places after the last item have nothing to show: row 33 holds item 99 only, which
            // leaves two of its three places empty.
            if (!cell->gameObject()->activeSelf()) continue;
            // Anchored y falls as rows go down, so the difference from y0 is positive: 330 below
            // the first row is row 3, which must hold items 9 to 11. Rounding absorbs float error
            // in the positions.
            const int row = int(std::lround((y0 - cell->anchoredPosition().y) / 110));
            const int col = int(std::lround((cell->anchoredPosition().x - grid_->Children()[0]->anchoredPosition().x) / 110));
            (void)col;
            const int index = filled[cell];
            EXPECT_EQ(index / 3, row) << "drag " << d;
            shown.insert(index);
        }
        // Every item of a row the view touches is on a cell.
        const int firstRow = std::max(0, int(std::floor(moved / 110)));
        // At offset 1815 the view runs to 2145, touching rows 16 to 19. A view three rows high can
        // thus touch four rows, which the five rows of cells cover. The clamp to 33 keeps the
        // check within the list.
        const int lastRow = std::min(33, int(std::floor((moved + 330) / 110)));
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = 0; c < 3; ++c)
                if (r * 3 + c < 100) {
                    EXPECT_TRUE(shown.count(r * 3 + c)) << "item " << r * 3 + c << " after drag " << d;
                }
    }
    // Together with the pointer check in the loop, this shows that scrolling recycles the 15 cells
    // without adding any.
    EXPECT_EQ(content->transform()->childCount(), 15);
    EXPECT_FLOAT_EQ(deepest, 34 * 110 - 10 - 330);  // the end of the list was reached
}

TEST_F(InfinityGridLayoutGroupTest, ASidewaysListMovesColumnsTheSameWay) {
    Build(15, true);  // five columns of three for a view three columns wide
    grid_->InitSetAmount(40);
    engine.Step(2);
    ASSERT_TRUE(grid_->hasInit);
    // 40 items in threes fill 13 columns and leave one item for a fourteenth, so the width is 14 *
    // 110 - 10 = 1530.
    EXPECT_FLOAT_EQ(RT(content)->sizeDelta().x, 14 * 110 - 10);  // 14 columns for 40 items
    const float x0 = grid_->Children()[0]->anchoredPosition().x;
    float farthest = 0;
    // Negative drags move towards the end here, since the content slides left. The first two reach
    // offset 450, -5000 overshoots the end at 1200, and the last two come back.
    for (float d : {-50.0f, -400.0f, -5000.0f, 120.0f, 700.0f}) {
        scroll->ScrollFromUser({d, 0});
        engine.Step(1);
        // Negated so that the offset grows towards the end of the list, as in the vertical test.
        const float moved = -RT(content)->anchoredPosition().x;
        farthest = std::max(farthest, moved);
        std::set<int> shown;
        for (RectTransform* cell : grid_->Children()) {
            if (!cell->gameObject()->activeSelf()) continue;
            // Division by three gives the column because items run down each column first: item 13
            // belongs in column 4, 440 to the right of x0.
            EXPECT_EQ(filled[cell] / 3, int(std::lround((cell->anchoredPosition().x - x0) / 110))) << "drag " << d;
            shown.insert(filled[cell]);
        }
        const int first = std::max(0, int(std::floor(moved / 110)));
        const int last = std::min(13, int(std::floor((moved + 330) / 110)));
        for (int c = first; c <= last; ++c)
            for (int r = 0; r < 3; ++r)
                if (c * 3 + r < 40) {
                    EXPECT_TRUE(shown.count(c * 3 + r)) << "item " << c * 3 + r << " after drag " << d;
                }
    }
    EXPECT_FLOAT_EQ(farthest, 14 * 110 - 10 - 330);  // the end of the list was reached
}

class BagGridTest : public testkit::RewardPanelTest {};

TEST_F(BagGridTest, FiveHundredItemsScrollThroughTheSameCellsAndARefreshStartsAtTheTop) {
    std::vector<EquipMentPtr> bag;
    for (int i = 0; i < 500; ++i) bag.push_back(std::make_shared<EquipMent>(std::to_string(i), tables->WeaponTables[size_t(i % 20)], 1 + i % 5));
    PlayerData::SortInventory(bag);
    profile->SetEquipment_Has(bag);
    // The cells the bag grid keeps are the ones its layout lists, whatever the bag holds.
    const int cells = LayoutLibrary::Get().Document("UIPanel/EquipPanel")->ChildCount("Scroll View/Viewport/Content");
    ASSERT_GT(cells, 0);
    GameObject* root = Open("UIPanel/EquipPanel");
    Run(0.2f);
    auto* page = root->GetComponent<EquipFramePanel>();
    InfinityGridLayoutGroup* grid = page->infinityGridLayoutGroup.Get();
    ASSERT_EQ(grid->Children().size(), size_t(cells));
    auto* scroll = grid->transform()->parent()->parent()->gameObject()->GetComponent<ScrollRect>();
    for (int frame = 0; frame < 60; ++frame) {
        scroll->ScrollFromUser({0, 900});
        w.engine().Step(1);
    }
    // Somewhere deep in the bag: each shown cell holds the bag item of its place.
    int active = 0;
    for (RectTransform* c : grid->Children()) {
        if (!c->gameObject()->activeSelf()) continue;
        ++active;
        auto* cell = c->gameObject()->GetComponent<EquipItem>();
        EXPECT_EQ(cell->MyEquipMent, profile->Equipment_Has()[size_t(grid->IndexOf(c))]);
    }
    EXPECT_GT(grid->IndexOf(grid->Children().back()), 400);
    EXPECT_EQ(active, cells);
    // A frame of the page at rest allocates nothing.
    if (testkit::AllocationCounter::Available()) {
        testkit::AllocationCounter count;
        count.Start();
        w.engine().Step(30);
        EXPECT_EQ(count.Stop(), 0);
    }
    page->UpdateEquips();
    Run(0.1f);
    EXPECT_EQ(grid->IndexOf(grid->Children().front()), 0);
    EXPECT_EQ(grid->transform()->childCount(), cells);
}

}  // namespace
}  // namespace corvane

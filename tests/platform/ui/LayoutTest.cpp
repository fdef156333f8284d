// Grid layout positions and the content size fitter, alone and as a scroll view's content.
#include <vector>

#include "platform/ui/UiFixture.h"

using namespace corvane::platform;
using corvane::platform::testing::ExpectRectNear;

namespace {

class LayoutTest : public corvane::platform::testing::UiTest {
protected:
    // A 600 x 800 area centred on the screen (x 240..840, y 560..1360) with n cells.
    GridLayoutGroup* MakeGrid(int n) {
        area = Box("content", {600, 800});
        auto* grid = area->AddComponent<GridLayoutGroup>();
        for (int i = 0; i < n; ++i) {
            GameObject* c = Box("cell", {10, 10}, {0, 0}, area);
            cells.push_back(c);
        }
        return grid;
    }
    Vector2 TopLeft(int i) {  // of cell i, relative to the area's top-left corner, y down
        const Rect a = RT(area)->worldRect(), c = RT(cells[size_t(i)])->worldRect();
        return {c.xMin() - a.xMin(), a.yMax() - c.yMax()};
    }
    GameObject* area = nullptr;
    std::vector<GameObject*> cells;
};

TEST_F(LayoutTest, FixedColumnsFillRowsFromTheTopLeft) {
    auto* grid = MakeGrid(7);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    grid->SetPadding({20, 0, 30, 0});
    cells[4]->SetActive(false);  // left out: the others close up
    engine.Step();               // the grid lays out in LateUpdate

    const Vector2 want[] = {{20, 30}, {130, 30}, {240, 30}, {20, 85}, {0, 0}, {130, 85}, {240, 85}};
    for (int i = 0; i < 7; ++i) {
        if (i == 4) continue;
        SCOPED_TRACE(i);
        EXPECT_NEAR(TopLeft(i).x, want[i].x, 1e-3f);
        EXPECT_NEAR(TopLeft(i).y, want[i].y, 1e-3f);
        EXPECT_EQ(RT(cells[size_t(i)])->rect().size(), (Vector2{100, 50}));
    }
    EXPECT_EQ(grid->preferredSize(), (Vector2{20 + 3 * 110 - 10, 30 + 2 * 55 - 5}));
}

struct CornerCase {
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    Vector2 first, second, last;  // top-left of cells 0, 1 and 4, relative to the area, y down
};

TEST_F(LayoutTest, StartCornerAndAxisChooseTheFillOrder) {
    // 5 cells of 100 x 100 in fixed 3 columns: 2 rows; the used block is 300 x 200 in the area's top-left.
    const CornerCase cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, {0, 0}, {100, 0}, {100, 100}},
        {GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal, {200, 0}, {100, 0}, {100, 100}},
        {GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Horizontal, {0, 100}, {100, 100}, {100, 0}},
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, {0, 0}, {0, 100}, {200, 0}},
    };
    auto* grid = MakeGrid(5);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(int(c.corner) * 10 + int(c.axis));
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->ApplyLayout();
        EXPECT_EQ(TopLeft(0), c.first);
        EXPECT_EQ(TopLeft(1), c.second);
        EXPECT_EQ(TopLeft(4), c.last);
    }
}

TEST_F(LayoutTest, ChildAlignmentPlacesTheUsedBlock) {
    auto* grid = MakeGrid(2);  // two 100 x 100 cells in a 600 x 800 area: a 200 x 100 block
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    grid->ApplyLayout();
    EXPECT_EQ(TopLeft(0), (Vector2{200, 350}));
    grid->SetChildAlignment(TextAnchor::LowerRight);
    grid->ApplyLayout();
    EXPECT_EQ(TopLeft(1), (Vector2{500, 700}));
}

TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    auto* grid = MakeGrid(8);
    grid->SetCellSize({130, 100});
    grid->SetSpacing({20, 0});  // (600 + 20) / 150 = 4 columns
    grid->ApplyLayout();
    EXPECT_EQ(TopLeft(3), (Vector2{450, 0}));
    EXPECT_EQ(TopLeft(4), (Vector2{0, 100}));
    EXPECT_EQ(grid->preferredSize().y, 200);
}

TEST_F(LayoutTest, FitterGrowsScrollContentDownwardsWithItsRows) {
    // The bag: a viewport with a content pivoted and anchored at its top, 3 columns, cells 200 high.
    GameObject* view = Box("Viewport", {600, 800});
    area = Make("Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1}, view);
    auto* grid = area->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetCellSize({200, 200});
    auto* fitter = area->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 7; ++i) cells.push_back(Box("cell", {10, 10}, {0, 0}, area));
    engine.Step();

    EXPECT_EQ(RT(area)->rect().height, 600);                    // 3 rows
    EXPECT_EQ(RT(area)->worldRect().yMax(), 960 + 400);         // top edge stays at the viewport's top
    ExpectRectNear(RT(cells[6])->worldRect(), {240, 760, 200, 200});  // row 3, column 1

    cells[6]->SetActive(false);
    engine.Step();
    EXPECT_EQ(RT(area)->rect().height, 400);
    // Switched off, the automatic layout stops moving things (the recycling grid relies on this).
    grid->SetEnabled(false);
    fitter->SetEnabled(false);
    RT(cells[0])->SetAnchoredPosition({-1000, -1000});
    cells[6]->SetActive(true);
    engine.Step();
    EXPECT_EQ(RT(cells[0])->anchoredPosition(), (Vector2{-1000, -1000}));
    EXPECT_EQ(RT(area)->rect().height, 400);
}

}  // namespace

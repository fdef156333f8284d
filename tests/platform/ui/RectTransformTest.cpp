// Rectangles from anchors, pivot, size and position; how they follow parents, moves and re-parenting.
#include "platform/Tween.h"
#include "platform/ui/UiFixture.h"

using namespace corvane::platform;
using corvane::platform::testing::ExpectRectNear;

namespace {

// Checks where a RectTransform ends up on screen, and which of its values stay put when something
// around it changes. Anchors pick a reference area in the parent, size delta and anchored position
// are measured from it, and the world rectangle follows through the parents up to the canvas
// scale. The tests place widgets, then change a parent, the plain Transform, the hierarchy or the
// screen size, and compare the rectangle in screen pixels. Origin is the bottom-left corner and y
// grows upwards.
class RectTransformTest : public corvane::platform::testing::UiTest {};

struct Placement {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect world;  // on the 1080 x 1920 canvas: screen pixels
};

// For the top-left case the anchor is the point (0, 1920), and the offset (20, -30) puts the pivot
// at (20, 1890). The pivot is the rectangle's own top-left corner, so it reaches down 80 to y
// 1810.
TEST_F(RectTransformTest, PlacesRectanglesInTheCanvas) {
    const Placement cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        {"moved from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, -50}, {540, 860, 200, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {300, 80}, {20, -30}, {20, 1810, 300, 80}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-10, 10}, {970, 10, 100, 100}},
        {"full stretch, 40 in on each side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {0, 0}, {40, 40, 1000, 1840}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 1770, 1080, 150}},
        {"lower half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 960}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Make(c.what, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition, c.pivot);
        ExpectRectNear(RT(go)->worldRect(), c.world);
        EXPECT_TRUE(RT(go)->ContainsScreenPoint(c.world.center()));
        // One pixel beyond the right edge at mid height, to show the hit area ends with the
        // rectangle.
        EXPECT_FALSE(RT(go)->ContainsScreenPoint({c.world.xMax() + 1, c.world.center().y}));
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameCorners) {
    // The pivot is off centre on purpose: the offsets describe corners and must give the same
    // rectangle wherever the pivot lies.
    GameObject* go = Make("panel", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.25f, 0.75f});
    RectTransform* rt = RT(go);
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    // Size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60. On
    // the stretched canvas that leaves 1040 x 1860.
    EXPECT_EQ(rt->sizeDelta(), (Vector2{-40, -60}));
    ExpectRectNear(rt->worldRect(), Rect::MinMaxRect(10, 20, 1050, 1880));
    // The local rectangle is measured from the pivot.
    ExpectRectNear(rt->rect(), {-0.25f * 1040, -0.75f * 1860, 1040, 1860});
}

TEST_F(RectTransformTest, InsetAndSizeFromEdgesThenStretchFillsTheParent) {
    // What the panel manager does with a freshly loaded panel.
    GameObject* layer = Make("normal", {0, 0}, {1, 1}, {-100, -100});
    // Starts with a size and an offset that would show in the result if the calls below failed to
    // clear them.
    GameObject* panel = Box("panel", {300, 300}, {123, 45}, layer);
    RectTransform* rt = RT(panel);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 0);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 0);
    // The two insets with size 0 have brought size delta and position to zero. SetAnchors has to
    // keep those numbers and not the rectangle, because zero values under full stretch anchors are
    // what make the panel match its parent.
    rt->SetAnchors({0, 0}, {1, 1});
    ExpectRectNear(rt->worldRect(), RT(layer)->worldRect());
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentRectChanges) {
    GameObject* content = Make("content", {0, 1}, {1, 1}, {0, 400}, {0, 0}, {0.5f, 1});
    GameObject* row = Make("row", {0, 1}, {1, 1}, {-20, 100}, {0, -50}, {0.5f, 1}, content);  // stretched across
    GameObject* badge = Make("badge", {1, 0.5f}, {1, 0.5f}, {40, 40}, {-30, 0}, {0.5f, 0.5f}, row);
    // The content's top is at 1920 and spans the full width. The row is 20 narrower, so it starts
    // at x 10, and its top is 50 lower at 1870, which puts its bottom at 1770.
    ExpectRectNear(RT(row)->worldRect(), {10, 1770, 1060, 100});
    ExpectRectNear(RT(badge)->worldRect(), {1020, 1800, 40, 40});

    RT(content)->SetSizeDelta({-200, 400});  // narrower by 100 on each side
    // The stored values stay as they were; only the rectangle worked out from them changes.
    EXPECT_EQ(RT(row)->anchoredPosition(), (Vector2{0, -50}));
    ExpectRectNear(RT(row)->worldRect(), {110, 1770, 860, 100});
    // Two levels down: the row's right edge is now at 970, so the badge's centre is at 940 and its
    // left edge at 920.
    ExpectRectNear(RT(badge)->worldRect(), {920, 1800, 40, 40});
    // The plain Transform view agrees: world position is the pivot's.
    EXPECT_NEAR(RT(badge)->position().x, 940, 1e-3f);
}

TEST_F(RectTransformTest, MovesThroughThePlainTransformAreKept) {
    GameObject* content = Make("content", {0, 1}, {1, 1}, {0, 400}, {0, 0}, {0.5f, 1});
    GameObject* cell = Make("cell", {0, 1}, {0, 1}, {100, 100}, {60, -60}, {0.5f, 0.5f}, content);
    // Tweens move widgets by their local position.
    Tween::LocalMoveY(cell->transform(), cell->transform()->localPosition().y - 200, 0.1f);
    // Runs twice as long as the tween, so the cell has reached its end value of -60 - 200 = -260.
    engine.RunFor(0.2f);
    EXPECT_NEAR(RT(cell)->anchoredPosition().y, -260, 1e-3f);
    // A move by world position has to be turned back into an anchored position, 60 - 10 = 50. If
    // it were not, the next layout pass would put the cell back.
    cell->transform()->SetPosition(cell->transform()->position() + Vector3{-10, 0, 0});
    EXPECT_NEAR(RT(cell)->anchoredPosition().x, 50, 1e-3f);
    // ...and the new place is what the parent's next change keeps.
    RT(content)->SetSizeDelta({-100, 400});
    EXPECT_NEAR(RT(cell)->anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(RT(cell)->anchoredPosition().y, -260, 1e-3f);
    // The narrower content starts at x 50, so the pivot is at x 100 and the left edge at 50.
    // Vertically the pivot is at 1920 - 260 = 1660, with the bottom 50 below.
    ExpectRectNear(RT(cell)->worldRect(), {50, 1610, 100, 100});
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    GameObject* left = Make("left", {0, 0}, {0.5f, 1}, {0, 0});
    GameObject* right = Make("right", {0.5f, 0}, {1, 1}, {0, 0});
    GameObject* a = Box("a", {100, 100}, {10, 20});  // under the canvas
    GameObject* b = Box("b", {100, 100}, {10, 20});

    // With false the anchored position is kept and the widget jumps: the right half is centred at
    // x 810, so the same offset of 10 now means x 820.
    a->transform()->SetParent(right->transform(), false);  // Instantiate(model, parent) style
    EXPECT_EQ(RT(a)->anchoredPosition(), (Vector2{10, 20}));
    ExpectRectNear(RT(a)->worldRect(), {810 - 50 + 10, 960 - 50 + 20, 100, 100});

    const Rect before = RT(b)->worldRect();
    // With true the rectangle stays and the offset is recomputed for the new parent: the centre at
    // x 550 is 280 from the left half's centre at 270.
    b->transform()->SetParent(left->transform(), true);
    ExpectRectNear(RT(b)->worldRect(), before);
    EXPECT_NEAR(RT(b)->anchoredPosition().x, 10 + 270, 1e-3f);  // left's centre is 270 left of the screen's
    // From then on it follows its new parent.
    RT(left)->SetAnchorMax({0.25f, 1});
    // The left panel is now 270 wide with its centre at 135, and the box keeps its offset of 280
    // from there.
    EXPECT_NEAR(RT(b)->worldRect().center().x, 135 + 280, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceLayoutToTheScreen) {
    GameObject* bar = Make("bar", {0, 1}, {1, 1}, {0, 150}, {0, 0}, {0.5f, 1});
    GameObject* button = Box("button", {200, 100}, {0, -400});

    EventSystem::current().SetScreenSize({540, 960});  // half size: everything halves
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectRectNear(RT(bar)->worldRect(), {0, 885, 540, 75});
    // The button's centre is at (540, 560) in canvas units, so it lands on (270, 280) and its 100
    // x 50 pixels start at (220, 255).
    ExpectRectNear(RT(button)->worldRect(), {220, 255, 100, 50});

    // A wider screen: matching the width scales by the width; the canvas grows taller in canvas units.
    EventSystem::current().SetScreenSize({1440, 1920});
    EXPECT_NEAR(canvas->scaleFactor(), 1440.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(RT(canvasGo)->rect().height, 1920 / (1440.0f / 1080.0f), 1e-2f);
    // The bar's 150 units become 150 * 4 / 3 = 200 pixels. The tolerance is wider because 4 / 3
    // has no exact float and the error grows with the coordinates.
    ExpectRectNear(RT(bar)->worldRect(), {0, 1720, 1440, 200}, 1e-2f);
    canvas->SetMatchWidthOrHeight(1);  // follow the height instead
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    // By height the factor is 1920 / 1920 = 1, so the bar is 150 pixels again and still stretches
    // over the full 1440.
    ExpectRectNear(RT(bar)->worldRect(), {0, 1770, 1440, 150}, 1e-2f);
}

TEST_F(RectTransformTest, HitTestsFollowScaleAndRotation) {
    GameObject* card = Box("card", {200, 100});
    card->transform()->SetLocalScale({0.5f, 0.5f, 1});
    card->transform()->SetLocalEulerAngles({0, 0, 90});  // now 50 wide, 100 tall on screen
    RectTransform* rt = RT(card);
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 960 + 45}));
    EXPECT_FALSE(rt->ContainsScreenPoint({540 + 45, 960}));
    // The world rectangle is the upright box around the turned card: 25 to each side and 50 up and
    // down from the centre.
    ExpectRectNear(rt->worldRect(), {515, 910, 50, 100});
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({540, 960 + 40}, local));
    // Going back undoes both steps: 40 up on screen is 40 along the card's own x axis, and
    // dividing by the scale of 0.5 gives 80.
    EXPECT_NEAR(local.x, 80, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

}  // namespace

// The home screen laid out for 1080 x 1920: every control on screen and not covered where a player taps
// it, the tab bar along the bottom edge in bar order, the stage cards centred above the start button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "testkit/HomeWorld.h"

using namespace corvane;
using platform::GameObject;
using platform::Rect;
using platform::RectTransform;

namespace {

class HomeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.Boot()) << home.Problems();
        home.engine().RunFor(1);  // slides and pops settle
    }
    static Rect RectOf(const GameObject* go) { return RectTransform::Of(go)->worldRect(); }
    // The control a tap at the centre of `go` reaches: `go` itself or one of its children's graphics.
    static bool Reachable(GameObject* go) {
        const Rect r = RectOf(go);
        platform::Graphic* top = platform::EventSystem::current().RaycastTop(r.center());
        for (platform::Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == go) return true;
        return false;
    }
    static bool OnScreen(const Rect& r) { return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= 1080 && r.yMax() <= 1920; }

    testkit::HomeWorld home;
};

TEST_F(HomeLayoutTest, EveryControlIsOnScreenAndUncovered) {
    StationPanel* s = home.station();
    std::vector<std::pair<std::string, GameObject*>> controls = {
        {"rightBtn", s->rightBtn->gameObject()}, {"startBtn", s->startBtn->gameObject()},
        {"blessBtn", s->blessBtn->gameObject()}, {"signinBtn", s->signinBtn->gameObject()},
        {"setBtn", s->setBtn->gameObject()},     {"tianfuBtn", home.home()->tianfuBtn->gameObject()}};
    for (size_t i = 0; i < home.home()->bottomToggles.size(); ++i)
        controls.emplace_back("tab " + std::to_string(i), home.home()->bottomToggles[i]->gameObject());
    for (auto& [name, go] : controls) {
        EXPECT_TRUE(OnScreen(RectOf(go))) << name;
        EXPECT_TRUE(Reachable(go)) << name << " is covered";
    }
    s->OnRightBtn();
    EXPECT_TRUE(Reachable(s->leftBtn->gameObject())) << "leftBtn";

    // The settings panel covers the home screen while open, and its own controls are reachable.
    s->setBtn->Click();
    home.engine().RunFor(0.5f);
    SetPanel* set = home.settings();
    EXPECT_FALSE(Reachable(s->startBtn->gameObject())) << "the open settings keep taps off the stage select";
    for (GameObject* go : {set->backPanel->gameObject(), set->_YySlider->gameObject(), set->_YxSlider->gameObject()})
        EXPECT_TRUE(Reachable(go)) << go->name();
}

TEST_F(HomeLayoutTest, TheTabBarRunsAlongTheBottomInOrderAndTheCentredCardSitsMidScreen) {
    float lastX = -1;
    for (auto& tab : home.home()->bottomToggles) {
        const Rect r = RectOf(tab->gameObject());
        EXPECT_LT(r.yMax(), 220) << "in the bottom bar";
        EXPECT_GT(r.center().x, lastX) << "in bar order, left to right";
        lastX = r.center().x;
    }
    EXPECT_GT(RectOf(home.home()->tianfuBtn->gameObject()).center().x, lastX) << "the talent button last";

    UIAnimation* row = home.station()->_UIAnimation.Get();
    const Rect card = RectOf(row->items[0].Get());
    EXPECT_NEAR(card.center().x, 540, 0.5f);
    const Rect start = RectOf(home.station()->startBtn->gameObject());
    EXPECT_GT(card.yMin(), start.yMax()) << "the cards above the start button";
    EXPECT_NEAR(card.width, 360, 0.5f);
    const Rect next = RectOf(row->items[1].Get());
    EXPECT_GT(next.xMin(), card.xMax()) << "the next card beside the centred one, not under it";
    EXPECT_LT(next.xMin(), 1080) << "and partly in view";
}

}  // namespace

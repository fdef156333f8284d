// The bag on the shipped home scene shows what the profile holds whenever the equipment tab is shown
// or the bag changes: items won on other tabs (a chest) included, with the upgrade mark on unworn
// items better than the worn one of their type.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "testkit/HomeWorld.h"
#include "ui/equipment/EquipFramePanel.h"
#include "ui/equipment/EquipItem.h"
#include "ui/equipment/InfinityGridLayoutGroup.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/RewardFrame.h"

using namespace corvane;

namespace {

class HomeBagTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.Boot()) << home.Problems(); }
    static bool Tap(platform::Component* c) {
        return c && platform::EventSystem::current().ClickOn(c->gameObject());
    }
    bool Tab(int i) {
        const bool ok = Tap(home.home()->bottomToggles.at(size_t(i)).Get());
        home.engine().RunFor(0.3f);
        return ok;
    }
    EquipFramePanel* Page() { return home.panel(0)->GetComponent<EquipFramePanel>(); }
    // The grid's cells that are shown, and the items they show.
    std::vector<EquipItem*> Cells() {
        std::vector<EquipItem*> out;
        for (platform::RectTransform* c : Page()->infinityGridLayoutGroup->Children())
            if (c->gameObject()->activeInHierarchy()) out.push_back(c->gameObject()->GetComponent<EquipItem>());
        return out;
    }
    // The free chest of the chest tab, opened and its reward frame closed, as a player does.
    bool OpenFreeChest() {
        BoxPanel* box = home.panel(1)->GetComponent<BoxPanel>();
        if (!box || !Tap(box->box_FL.at(0)->buyVideoButton.Get())) return false;
        home.engine().RunFor(1.2f);
        const bool closed = Tap(box->_RewardFrame->backButtn.Get());
        home.engine().RunFor(0.3f);
        return closed;
    }
    testkit::HomeWorld home;
};

TEST_F(HomeBagTest, AChestOpenedOnItsTabShowsInTheBagWhenTheEquipmentTabOpens) {
    struct Case {
        const char* what;
        bool visitedBefore;
    };
    for (const Case c : {Case{"the equipment tab never shown yet", false}, Case{"shown before the chest", true}}) {
        SCOPED_TRACE(c.what);
        if (c.visitedBefore) {
            ASSERT_TRUE(Tab(0));
            EXPECT_EQ(Cells().size(), home.profile()->Equipment_Has().size());
        }
        const size_t before = home.profile()->Equipment_Has().size();
        ASSERT_TRUE(Tab(1));
        ASSERT_TRUE(OpenFreeChest());
        ASSERT_EQ(home.profile()->Equipment_Has().size(), before + 3);
        ASSERT_TRUE(Tab(0));
        const auto cells = Cells();
        ASSERT_EQ(cells.size(), before + 3);
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->MyEquipMent, home.profile()->Equipment_Has()[i]) << i;
        Tab(2);
    }
}

TEST_F(HomeBagTest, UpgradeMarksFollowWhatIsWorn) {
    ASSERT_TRUE(Tab(1));
    ASSERT_TRUE(OpenFreeChest());
    ASSERT_TRUE(OpenFreeChest());
    ASSERT_TRUE(Tab(0));
    // Nothing worn: every item is an upgrade.
    for (EquipItem* cell : Cells()) EXPECT_TRUE(cell->upImage->gameObject()->activeSelf());
    // One-touch wearing puts on the best of each type: what stays in the bag is no better than it.
    ASSERT_TRUE(Tap(Page()->OneTouchWearing.Get()));
    home.engine().RunFor(0.3f);
    const auto& worn = home.profile()->equipment_Equiped();
    ASSERT_FALSE(worn.empty());
    const auto cells = Cells();
    EXPECT_EQ(cells.size(), home.profile()->Equipment_Has().size());
    for (EquipItem* cell : cells) {
        const EquipMentPtr& item = cell->MyEquipMent;
        EquipMentPtr same;
        for (const EquipMentPtr& w : worn)
            if (w->_weaponTable->type == item->_weaponTable->type) same = w;
        const bool better = !same || item->GetScore() > same->GetScore();
        EXPECT_EQ(cell->upImage->gameObject()->activeSelf(), better) << item->EquipId.value_or("");
    }
}

}  // namespace

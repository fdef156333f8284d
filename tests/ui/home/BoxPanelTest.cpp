// The chest page through its buttons: welfare chests for their price or free, level chests behind their
// countdown or a verified video, the opening sequence and the reward frame, each opening stored once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/SaveJson.h"
#include "ui/RewardPanelTestKit.h"
#include "ui/equipment/EquipItem.h"
#include "ui/home/BoxItem_FL.h"
#include "ui/home/BoxItem_GK.h"
#include "ui/home/BoxPanel.h"
#include "ui/home/RewardFrame.h"

namespace corvane {
namespace {

using platform::DateTime;
using platform::GameObject;

class BoxPanelTest : public testkit::RewardPanelTest {
public:
    BoxPanel* Show() {
        root = Open("UIPanel/BoxPanel");
        Run(0.1f);
        return root->GetComponent<BoxPanel>();
    }
    // Chest `boxId` gained `minutesAgo` minutes before now, in slot `slot` of three.
    void PutChest(int slot, int boxId, double minutesAgo) {
        auto slots = profile->BoxItem_GK();
        slots.resize(3);
        for (const BoxItemData& b : tables->BoxItemDatas)
            if (b.id == boxId) slots[size_t(slot)] = BoxItemData_GK{b, kNow.AddSeconds(-minutesAgo * 60)};
        profile->SetBoxItem_GK(slots);
    }
    // Waits out the opening sequence and closes the reward frame, as the player must before tapping on.
    void Dismiss(BoxPanel* panel) {
        Run(1.1f);
        ASSERT_TRUE(Tap(panel->_RewardFrame->backButtn));
    }
    static bool Shows(const platform::Ref<platform::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
    int RewardCells(BoxPanel* panel) {
        int n = 0;
        for (platform::Transform* t : panel->_RewardFrame->content->children()) n += t->gameObject()->activeSelf();
        return n;
    }
    GameObject* root = nullptr;
};

TEST_F(BoxPanelTest, FormatSeconds) {
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "00:00"}, {7, "00:07"}, {59, "00:59"}, {60, "01:00"}, {125, "02:05"}, {3599, "59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(BoxItem_GK::FormatSeconds(s), text) << s;
}

TEST_F(BoxPanelTest, WelfareRowsSellPricedChestsForTheirPriceAndGiveTheFreeOne) {
    BoxPanel* panel = Show();
    ASSERT_EQ(panel->box_FL.size(), 3u);
    BoxItem_FL* free = panel->box_FL[0].Get();
    BoxItem_FL* gold = panel->box_FL[1].Get();
    EXPECT_EQ(free->myBoxData.id, 1);
    EXPECT_EQ(gold->myBoxData.id, 2);
    EXPECT_EQ(panel->box_FL[2]->myBoxData.id, 8);
    EXPECT_EQ(Shown(gold->nameText), "黄金宝箱");
    // The free row: only the free button (and its open button); a priced row: only the buy button.
    EXPECT_TRUE(Shows(free->buyVideoButton));
    EXPECT_FALSE(Shows(free->buyButton));
    EXPECT_TRUE(Shows(gold->buyButton));
    EXPECT_FALSE(Shows(gold->buyVideoButton));
    EXPECT_FALSE(Shows(gold->openBoxButton));  // a priced chest is never opened without paying

    // Short by one coin: refused, the tip fades in, nothing changes.
    profile->SetCoinNum(gold->myBoxData.itemValue - 1);
    const int saves = Saves();
    ASSERT_TRUE(Tap(gold->buyButton));
    EXPECT_TRUE(w.Logged(platform::LogType::Log, BoxItem_FL::kNoCoinsLog));
    EXPECT_EQ(profile->CoinNum(), gold->myBoxData.itemValue - 1);
    EXPECT_TRUE(profile->Equipment_Has().empty());
    EXPECT_EQ(Saves(), saves);
    Run(1.0f);
    EXPECT_NEAR(panel->tipText->color().a, 1.0f, 1e-3);
    Run(2.2f);
    EXPECT_NEAR(panel->tipText->color().a, 0.0f, 1e-3);

    // Exactly the price: bought and opened as one stored change, leaving 0 coins.
    profile->SetCoinNum(gold->myBoxData.itemValue);
    const int before = Saves();
    ASSERT_TRUE(Tap(gold->buyButton));
    EXPECT_EQ(profile->CoinNum(), 0);
    EXPECT_EQ(profile->Equipment_Has().size(), 3u);
    EXPECT_EQ(Saves(), before + 1);
    ExpectStoredIsLive();
    EXPECT_TRUE(Shows(gold->buyButton));  // the row is ready for the next purchase
    EXPECT_FALSE(Tap(free->buyVideoButton));  // the opening covers the page
    Dismiss(panel);

    // The free chest opens at once; its buttons stay as they were.
    ASSERT_TRUE(Tap(free->buyVideoButton));
    EXPECT_EQ(profile->Equipment_Has().size(), 6u);
    EXPECT_TRUE(Shows(free->buyVideoButton));
    EXPECT_FALSE(Shows(free->buyButton));
}

TEST_F(BoxPanelTest, OpeningPlaysTheSequenceThenShowsTheNewItemsInTheRewardFrame) {
    BoxPanel* panel = Show();
    sounds.clear();
    ASSERT_TRUE(Tap(panel->box_FL[0]->buyVideoButton));
    // The button's own action runs first; PlayTapMusic adds its tap when it starts, after the row wired it.
    EXPECT_EQ(sounds, (std::vector<std::string>{"getReward", "tapButton"}));
    EXPECT_TRUE(panel->_OpenPanel->activeSelf());
    EXPECT_FALSE(panel->_RewardFrame->gameObject()->activeSelf());
    Run(1.05f);
    EXPECT_FALSE(panel->_OpenPanel->activeSelf());
    RewardFrame* frame = panel->_RewardFrame.Get();
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_EQ(RewardCells(panel), 3);
    EXPECT_EQ(frame->Data, std::vector<EquipMentPtr>(frame->Data.begin(), frame->Data.end()));
    const EquipItem* first = frame->content->GetChild(0)->gameObject()->GetComponent<EquipItem>();
    EXPECT_EQ(first->MyEquipMent, frame->Data[0]);
    const float angle = frame->light->localEulerAngles().z;
    Run(0.6f);
    EXPECT_NE(frame->light->localEulerAngles().z, angle);  // the light turns
    EXPECT_NEAR(frame->Reward->localScale().x, 1.0f, 1e-4);
    ASSERT_TRUE(Tap(frame->backButtn));
    EXPECT_FALSE(frame->gameObject()->activeSelf());
}

TEST_F(BoxPanelTest, ALevelChestOpensOnlyAfterItsCountdownOrAVerifiedVideo) {
    PutChest(0, 3, 0.5);   // 5 minutes to wait, 30 s gone
    PutChest(1, 4, 20);    // 15 minutes: ready long ago
    PutChest(2, 5, 0);     // 30 minutes to wait
    BoxPanel* panel = Show();
    BoxItem_GK* waiting = panel->box_GK[0].Get();
    BoxItem_GK* old = panel->box_GK[1].Get();
    BoxItem_GK* fresh = panel->box_GK[2].Get();
    EXPECT_EQ(Shown(old->timeText), "00:00");  // at once
    EXPECT_FALSE(Shows(old->videoButton));
    EXPECT_EQ(Shown(waiting->timeText), "04:30");
    EXPECT_EQ(Shown(fresh->timeText), "30:00");
    EXPECT_EQ(Shown(waiting->nameText), "木质宝箱");
    EXPECT_EQ(waiting->bgImage->sprite(), tables->qualityImage[1]);
    EXPECT_TRUE(waiting->imageAni->gameObject()->activeSelf());

    // During the countdown the open button does nothing.
    EXPECT_FALSE(Tap(waiting->openBoxButton));
    EXPECT_TRUE(profile->BoxItem_GK()[0].has_value());
    w.engine().UseSimulatedNow(kNow);
    Run(2.0f);
    EXPECT_EQ(Shown(waiting->timeText), "04:28");

    // The video button asks for the row's video; only the verified completion opens the chest.
    ASSERT_TRUE(Tap(waiting->videoButton));
    // The request reached the ad manager (whose SDK this fixture leaves uninitialised).
    EXPECT_TRUE(w.Logged(platform::LogType::Log, "taptap广告需要初始化"));
    EXPECT_TRUE(profile->BoxItem_GK()[0].has_value());
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(std::string("GM")));  // someone else's
    EXPECT_TRUE(profile->BoxItem_GK()[0].has_value());
    const int saves = Saves();
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(std::string(BoxItem_GK::kAdName)));
    EXPECT_FALSE(profile->BoxItem_GK()[0].has_value());
    EXPECT_EQ(profile->Equipment_Has().size(), 3u);
    EXPECT_EQ(Saves(), saves + 2);  // items and the emptied slot together, then the watched-video count
    EXPECT_EQ(Shown(waiting->nameText), BoxItem_GK::kEmptyName);
    Dismiss(panel);

    // The ready chest opens with its open button; the slot is empty on the device at once.
    ASSERT_TRUE(Tap(old->openBoxButton));
    const SaveData stored = SaveJson::Read(*Stored());
    ASSERT_EQ(stored.Box_GK.size(), 3u);
    EXPECT_FALSE(stored.Box_GK[1].has_value());
    EXPECT_TRUE(stored.Box_GK[2].has_value());  // slot 3 in place
    EXPECT_EQ(stored.Equipment_Has.size(), 6u);
    // The next chest earned goes into the first empty slot.
    profile->AddBox_GK(7);
    EXPECT_EQ(profile->BoxItem_GK()[0]->boxItemData->id, 7);
    EXPECT_FALSE(profile->BoxItem_GK()[1].has_value());

    // The fresh chest's countdown ends in time and the open button comes to life.
    Dismiss(panel);
    w.engine().SetNowProvider([] { return kNow.AddSeconds(30 * 60 + 1); });
    Run(1.1f);
    EXPECT_EQ(Shown(fresh->timeText), "00:00");
    EXPECT_TRUE(fresh->Ready());
    ASSERT_TRUE(Tap(fresh->openBoxButton));
    EXPECT_FALSE(profile->BoxItem_GK()[2].has_value());
}

}  // namespace
}  // namespace corvane

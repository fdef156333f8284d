// The seven-day sign-in day by day on a fixed clock, and the blessing rows by watched-video count in the
// order a verified video reaches them; blessings in every stage's buff table exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RewardPanels.h"
#include "ui/RewardPanelTestKit.h"
#include "ui/home/BlessItem.h"
#include "ui/home/BlessPanel.h"
#include "ui/home/SignInItem.h"
#include "ui/home/SignInPanel.h"
#include "ui/home/StageBlessings.h"

namespace corvane {
namespace {

using platform::DateTime;
using platform::GameObject;

class SignInTest : public testkit::RewardPanelTest {
public:
    // The panel opened at local time `now`, its rows checked.
    SignInPanel* OpenAt(const DateTime& now) {
        w.engine().SetNowProvider([now] { return now; });
        if (!root) {
            root = Open("UIPanel/SignInPanel");
            root->SetActive(true);
        } else {
            root->SetActive(false);
            root->SetActive(true);
        }
        root->transform()->SetLocalScale({1, 1, 1});
        Run(0.2f);
        return root->GetComponent<SignInPanel>();
    }
    std::vector<SignInItem*> Rows(SignInPanel* panel) {
        std::vector<SignInItem*> out;
        for (platform::Transform* t : panel->content->children()) out.push_back(t->gameObject()->GetComponent<SignInItem>());
        return out;
    }
    // Which rows can be claimed now.
    std::string Claimable(SignInPanel* panel) {
        std::string s;
        for (SignInItem* r : Rows(panel)) s += r->getBtn->interactable() ? "1" : "0";
        return s;
    }
    bool Claim(SignInPanel* panel, int day) { return Tap(Rows(panel)[size_t(day)]->getBtn); }
    GameObject* root = nullptr;
};

TEST_F(SignInTest, OneRewardPerCalendarDayInOrderWithADaySkipped) {
    const DateTime day1{2026, 7, 4, 23, 59, 0, 0};
    SignInPanel* panel = OpenAt(day1);
    ASSERT_EQ(Rows(panel).size(), 7u);
    EXPECT_EQ(Rows(panel)[0]->day->text(), "第1天");
    EXPECT_EQ(Claimable(panel), "1000000");  // a new profile: day 1 at once
    EXPECT_FALSE(Rows(panel)[0]->equipment_slot->activeSelf());  // day 1 gives no equipment
    EXPECT_TRUE(Rows(panel)[1]->equipment_slot->activeSelf());

    const SevenSignInItemData& row1 = tables->SevenSignInItemDatas[0];
    const int saves = Saves();
    ASSERT_TRUE(Claim(panel, 0));
    EXPECT_EQ(Saves(), saves + 1);  // coins, experience, the day and the date: one stored change
    ExpectStoredIsLive();
    EXPECT_EQ(profile->CoinNum(), row1.itemNum1);
    EXPECT_EQ(profile->Exp(), row1.itemNum2);
    EXPECT_EQ(profile->SignInDays(), 1);
    EXPECT_EQ(TextOf(profile->SignDataLast()), "07/04/2026 23:59:00");
    EXPECT_EQ(Claimable(panel), "0000000");
    EXPECT_EQ(Rows(panel)[0]->getBtn->transform()->GetChild(0)->gameObject()->GetComponent<platform::Text>()->text(), "已领取");
    Run(0.3f);
    EXPECT_EQ(panel->tip->text(), SignInPanel::kRewardTip);
    EXPECT_GT(panel->tip->color().a, 0.9f);

    // Reopened the same day: nothing to claim.
    w.logs.clear();
    panel = OpenAt({2026, 7, 4, 23, 59, 30, 0});
    EXPECT_EQ(Claimable(panel), "0000000");
    EXPECT_TRUE(w.Logged(platform::LogType::Log, SignInItem::kTodayDoneLog));

    // Two minutes later it is the next calendar day: day 2, with its equipment.
    panel = OpenAt({2026, 7, 5, 0, 1, 0, 0});
    EXPECT_EQ(Claimable(panel), "0100000");
    ASSERT_TRUE(Claim(panel, 1));
    ASSERT_EQ(profile->Equipment_Has().size(), 1u);
    const SevenSignInItemData& row2 = tables->SevenSignInItemDatas[1];
    EXPECT_EQ(profile->Equipment_Has()[0]->_weaponLv->lv, row2.lv);
    EXPECT_EQ(profile->Equipment_Has()[0]->qualityInt, row2.quality);
    EXPECT_EQ(profile->CoinNum(), row1.itemNum1 + row2.itemNum1);
    EXPECT_EQ(profile->Exp(), row1.itemNum2);  // day 2 gives no experience

    // A day missed does not reset the progress: day 3 comes next.
    panel = OpenAt({2026, 7, 7, 9, 0, 0, 0});
    EXPECT_EQ(Claimable(panel), "0010000");
    // A clock set back before the last claim allows nothing.
    panel = OpenAt({2026, 7, 1, 9, 0, 0, 0});
    EXPECT_EQ(Claimable(panel), "0000000");
    EXPECT_EQ(profile->SignInDays(), 2);
}

TEST_F(SignInTest, AfterTheLastDayNothingIsClaimable) {
    profile->SetSignInDays(7);
    profile->SetSignDataLast(std::string("01/01/2026 10:00:00"));
    SignInPanel* panel = OpenAt({2026, 7, 4, 10, 0, 0, 0});
    EXPECT_EQ(Claimable(panel), "0000000");
    for (SignInItem* r : Rows(panel))
        EXPECT_EQ(r->getBtn->transform()->GetChild(0)->gameObject()->GetComponent<platform::Text>()->text(), "已领取");
}

class BlessTest : public testkit::RewardPanelTest {
public:
    BlessPanel* OpenPanel() {
        root = Open("UIPanel/BlessPanel");
        root->SetActive(true);
        root->transform()->SetLocalScale({1, 1, 1});
        Run(0.2f);
        return root->GetComponent<BlessPanel>();
    }
    std::vector<BlessItem*> Rows(BlessPanel* panel) {
        std::vector<BlessItem*> out;
        for (platform::Transform* t : panel->content->children()) out.push_back(t->gameObject()->GetComponent<BlessItem>());
        return out;
    }
    void VerifiedVideo(const std::string& name) {
        EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(name));
        Run(0.2f);
    }
    GameObject* root = nullptr;
};

TEST_F(BlessTest, RowsSwitchOnByWatchedCountInTheOrderAVideoArrives) {
    BlessPanel* panel = OpenPanel();
    auto rows = Rows(panel);
    ASSERT_EQ(rows.size(), tables->BlessItemDatas.size());
    EXPECT_EQ(panel->adWatched->text(), "今日已累计看0次广告");
    EXPECT_EQ(rows[0]->State->text(), BlessItem::kOff);
    EXPECT_EQ(rows[0]->AdNumNeed->text(), "1");

    // The player asks for the video; the ad manager answers with the verified name.
    ASSERT_TRUE(Tap(panel->blessBtn));
    EXPECT_TRUE(w.Logged(platform::LogType::Log, BlessPanel::kAskLog));
    VerifiedVideo("Bless");
    // The panel's text ran before the counter rose; the rows after it.
    EXPECT_EQ(panel->adWatched->text(), "今日已累计看0次广告");
    EXPECT_EQ(profile->ADNumWatched(), 1);
    EXPECT_EQ(rows[0]->State->text(), BlessItem::kOn);
    EXPECT_EQ(rows[0]->AdNumNeed->text(), "0");
    EXPECT_EQ(rows[1]->State->text(), BlessItem::kOff);
    EXPECT_EQ(rows[1]->AdNumNeed->text(), "2");
    EXPECT_EQ(rows[0]->State->color(), (platform::Color{86 / 255.0f, 1, 54 / 255.0f, 1}));

    // Any verified video counts, whoever asked for it.
    VerifiedVideo("GM");
    VerifiedVideo("Reveive");
    EXPECT_EQ(rows[1]->State->text(), BlessItem::kOn);
    EXPECT_EQ(rows[2]->AdNumNeed->text(), "2");
    EXPECT_EQ(panel->adWatched->text(), "今日已累计看0次广告");  // only its own video rewrites it
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(panel->adWatched->text(), "今日已累计看3次广告");
    ASSERT_TRUE(Tap(panel->closeBtn));
    Run(0.4f);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(BlessTest, EveryStageStartsWithEachEarnedBlessingOnceWhateverTheHomeScreenCleared) {
    profile->SetADNumWatched(3);  // the first two blessings earned
    BlessPanel* panel = OpenPanel();
    Run(0.2f);
    (void)panel;
    EXPECT_TRUE(profile->BuffDic.empty());  // the rows only show; the stage adds the buffs

    std::map<int, double> expected;
    for (int stage = 0; stage < 3; ++stage) {
        profile->ClearBuff();  // the home screen shows between stages
        GameObject* console = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>("UIPanel/GMPanel")->Instantiate(canvasGo->transform());
        if (stage == 0) expected = profile->BuffDic;
        EXPECT_FALSE(profile->BuffDic.empty());
        EXPECT_EQ(profile->BuffDic, expected) << "stage " << stage;
        platform::GameObject::DestroyImmediate(console);
    }
    // The same as applying each earned row's buff once by hand.
    profile->ClearBuff();
    profile->AddBuffDic(tables->BlessItemDatas[0].attId);
    profile->AddBuffDic(tables->BlessItemDatas[1].attId);
    EXPECT_EQ(profile->BuffDic, expected);
}

}  // namespace
}  // namespace corvane

// The console panel of a stage: points from "GM" videos, rows from the "GMItem" model, plus and minus
// controls on the buff table, the refusals, and closing back into play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/StationManager.h"
#include "platform/TextFormat.h"
#include "profile/GetAttribute.h"
#include "ui/RewardPanelTestKit.h"
#include "ui/home/GMItem.h"
#include "ui/home/GMPanel.h"

namespace corvane {
namespace {

using platform::GameObject;

class GMPanelTest : public testkit::RewardPanelTest {
public:
    // The 0.2 s run gives the panel time to create its rows; the tests look them up straight after
    // this returns.
    GMPanel* OpenPanel() {
        root = Open("UIPanel/GMPanel");
        root->SetActive(true);  // as the stage opens it
        root->transform()->SetLocalScale({1, 1, 1});
        Run(0.2f);
        return root->GetComponent<GMPanel>();
    }
    // Finds a row by its attribute key and returns null when there is none, so callers assert on
    // the result first. Each child of the content must carry a GMItem, because the component is
    // used without a check.
    GMItem* Row(GMPanel* panel, const std::string& key) {
        for (platform::Transform* t : panel->content->children())
            if (auto* item = t->gameObject()->GetComponent<GMItem>(); item->funcName == key) return item;
        return nullptr;
    }
    // Plays the part of a finished video by sending its completion event; the panel has to pick
    // out its own by name.
    void Video(const std::string& name) { EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed(name)); }
    int Logged(const char* line) { return w.CountLogged(line); }
    GameObject* root = nullptr;
};

TEST_F(GMPanelTest, EachVideoGivesOneMorePointUpToTen) {
    GMPanel* panel = OpenPanel();
    ASSERT_TRUE(panel->rowsMade());
    EXPECT_EQ(panel->content->childCount(), int(tables->Gms.size()));
    ASSERT_TRUE(Tap(panel->adBtn));
    EXPECT_TRUE(w.Logged(platform::LogType::Log, GMPanel::kAskLog));
    Video("GM");
    // Exactly 1 after the tap and one completion: asking for the video gave nothing by itself. The
    // label below already announces the next gain, +2.
    EXPECT_EQ(panel->gmPoints, 1);
    EXPECT_EQ(panel->gmPointNumAddvalue->text(), "GM点数+2");
    EXPECT_EQ(panel->gmPointTotalvalue->text(), "1");
    Video("Bless");  // not ours
    EXPECT_EQ(panel->gmPoints, 1);
    std::vector<int> totals;
    // `i` is the number of the video being completed. The tenth brings the total to 55, and the
    // eleventh and twelfth add 10 each, giving 65 and 75.
    for (int i = 2; i <= 12; ++i) {
        Video("GM");
        totals.push_back(panel->gmPoints);
    }
    // 1 + 2 + ... + 10, then 10 per video.
    EXPECT_EQ(totals, (std::vector<int>{3, 6, 10, 15, 21, 28, 36, 45, 55, 65, 75}));
    EXPECT_EQ(panel->gmPointNumAddvalue->text(), "GM点数+10");
}

TEST_F(GMPanelTest, ControlsSpendAPointPerBuffAndRefuseWithTheirLines) {
    GMPanel* panel = OpenPanel();
    GMItem* atk = Row(panel, "atk");
    GMItem* exp = Row(panel, "exp");
    ASSERT_NE(atk, nullptr);
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(atk->value->text(), platform::FormatGeneral(GetAttribute::GetValue("atk"), 7));

    // No points: both controls refuse.
    ASSERT_TRUE(Tap(atk->addButton));
    ASSERT_TRUE(Tap(atk->subButton));
    EXPECT_EQ(Logged(GMItem::kNoPointsLog), 2);
    EXPECT_TRUE(profile->BuffDic.empty());

    Video("GM");
    Video("GM");  // 3 points
    int weaponNumEvents = 0;
    int key = 0;
    // Added after the two refused taps, so the count of 1 checked below belongs to the one
    // successful plus.
    EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_UPDATE_WEAPON_NUM,
                                                 EventHandlerFunction(&key, std::function<void()>([&] { ++weaponNumEvents; })));
    const float before = GetAttribute::GetValue("atk");
    ASSERT_TRUE(Tap(atk->addButton));
    EXPECT_GT(GetAttribute::GetValue("atk"), before);
    EXPECT_EQ(atk->value->text(), platform::FormatGeneral(GetAttribute::GetValue("atk"), 7));
    // One point spent of the three that two videos gave (1 + 2).
    EXPECT_EQ(panel->gmPoints, 2);
    EXPECT_EQ(panel->gmPointTotalvalue->text(), "2");
    EXPECT_EQ(weaponNumEvents, 1);

    // A row without a minus buff refuses it, points kept.
    ASSERT_TRUE(Tap(exp->subButton));
    // Points are still in hand here, so the refusal comes from the missing minus buff and not from
    // an empty balance.
    EXPECT_EQ(Logged(GMItem::kNoBuffLog), 1);
    EXPECT_EQ(panel->gmPoints, 2);

    // A minus on an attribute already at 0 refuses, points kept.
    GMItem* atZero = nullptr;
    // Picks the row from the loaded tables instead of naming a key. It needs a minus buff
    // (`buffId2` not 0) and a value of 0 or less, so that with points left only the at-zero
    // refusal can apply.
    for (platform::Transform* t : panel->content->children())
        if (auto* item = t->gameObject()->GetComponent<GMItem>(); item->buffId2 != 0 && GetAttribute::GetValue(item->funcName) <= 0) {
            atZero = item;
            break;
        }
    ASSERT_NE(atZero, nullptr) << "a console row whose attribute starts at 0";
    ASSERT_TRUE(Tap(atZero->subButton));
    EXPECT_EQ(Logged(GMItem::kAtZeroLog), 1);
    EXPECT_EQ(panel->gmPoints, 2);

    // A percentage row shows its value x 100 with "%".
    GMItem* per = Row(panel, "atkPer");
    ASSERT_NE(per, nullptr);
    EXPECT_TRUE(per->isContainPer);
    EXPECT_EQ(per->value->text(), platform::FormatGeneral(GetAttribute::GetValue("atkPer") * 100.0f, 7) + "%");
}

TEST_F(GMPanelTest, ClosingResumesThePausedStage) {
    GameObject* stageGo = GameObject::Create("StationManager");
    auto* stage = stageGo->AddComponent<StationManager>();
    // The stage is put into its paused state before the panel opens, so the checks at the end show
    // that closing changed both fields.
    stage->isShowGMPanel = true;
    stage->GameState = EGameState::None;
    GMPanel* panel = OpenPanel();
    ASSERT_TRUE(Tap(panel->closeBtn));
    EXPECT_TRUE(root->activeSelf());  // shrinking first
    // Long enough for the shrink to end; only then is the panel expected to be inactive and the
    // stage playing again.
    Run(0.4f);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(stage->isShowGMPanel);
    EXPECT_EQ(stage->GameState, EGameState::Playing);
    EXPECT_GE(Taps(), 1);
}

}  // namespace
}  // namespace corvane

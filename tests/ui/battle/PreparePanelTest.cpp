// The prepare screen driven through its buttons: the free draw, paid draws and redraws only after
// verified videos, at most three buffs, one take per press, the clone charges, start and close.
#include <gtest/gtest.h>

#include <string>

#include "profile/GetAttribute.h"
#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/PreparePanel.h"
#include "ui/battle/TriadDropPanel.h"

using namespace corvane;
using corvane::testkit::BattleScreensWorld;
using corvane::testkit::SetAdOutcome;

namespace {

// Opens the prepare screen from its model on a built stage and plays it by tapping its buttons,
// with a setting deciding how each video ends. A draw leaves its offer in qiyubuff; taking it
// changes the profile's buffs, fills a slot and raises GetedBuffNum. A verified video reports back
// as a named event, which the screen turns into a draw, a redraw or clones. A test therefore taps
// a draw button, waits for the offer, and only then takes it.
class PreparePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listening starts before the stage and the screen exist, so no sound or video name is
        // missed. The stage has to come before the screen because it creates the layer the screen
        // is placed under.
        w.CountEvents();
        w.BuildStage();
        // As the stage scene places it: instantiated under the ordinary panel layer, active at once.
        auto h = platform::Assets::Instantiate(PreparePanel::kName, w.ui->normal.Get());
        // Instantiation finishes over later frames, so the handle is polled for up to a second
        // before its instance is read.
        w.engine().RunUntil([&] { return h->IsDone(); }, 1.0f);
        ASSERT_TRUE(h->Succeeded());
        panel = h->Instance()->GetComponent<PreparePanel>();
        ASSERT_NE(panel, nullptr);
        w.engine().Step(2);
    }
    // Draws an offer (free or paid) and waits for its popup.
    void WaitForOffer() {
        // Covers the opening animation of the chest plus half a second for the popup that follows
        // it.
        w.engine().RunFor(PreparePanel::kOpenSeconds + 0.5f);
        ASSERT_TRUE(panel->QiYuObj->activeSelf());
        ASSERT_TRUE(panel->qiyubuff.has_value());
    }
    // Needs an open offer, as the tap misses a hidden button. The wait lets the popup close, so
    // that the next tap reaches the buttons of the screen below.
    void Take() {
        ASSERT_TRUE(w.Tap(panel->GetBtn.Get()));
        w.engine().RunFor(0.5f);
    }
    // k counts from 0. The label is found by position, as the third child of the slot, so
    // reordering the slot's children breaks this lookup.
    platform::Text* SlotText(int k) {
        return panel->Slots[size_t(k)]->transform()->GetChild(2)->gameObject()->GetComponent<platform::Text>();
    }
    // Looks the label up by object name in the scene. The name must exist and carry a Text, since
    // the result is used directly.
    platform::Text* Named(const char* name) {
        return platform::GameObject::Find(name)->GetComponent<platform::Text>();
    }
    BattleScreensWorld w;
    PreparePanel* panel = nullptr;
};

TEST_F(PreparePanelTest, OpensWithOnlyTheFreeDrawAndEmptySlots) {
    EXPECT_TRUE(panel->QiYuBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->adQiYuBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->startBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->QiYuObj->activeSelf());
    EXPECT_FALSE(panel->CopyObj->activeSelf());
    EXPECT_EQ(panel->GetedBuffNum, 0);
    // Slots are numbered from 1 on screen: slot 0 reads "效果1:" with nothing after the colon while
    // it is empty.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(SlotText(k)->text(), "效果" + std::to_string(k + 1) + ":");
    EXPECT_EQ(panel->treasure->clip(), "5_loop");
    EXPECT_EQ(w.profile().HpInGame(), int(GetAttribute::GetHp()));
    EXPECT_EQ(platform::GameObject::Find("HpText")->GetComponent<platform::Text>()->text(),
              "血量：" + std::to_string(w.profile().HpInGame()));
    EXPECT_EQ(Named("AttText")->text(), "攻击力：" + std::to_string(w.profile().Att()));
    EXPECT_EQ(Named("CoinText")->text(), std::to_string(w.profile().CoinNum()));
    EXPECT_FALSE(w.Tap(panel->startBtn.Get()));  // no stage begins without an adventure buff
}

TEST_F(PreparePanelTest, FreeDrawTakeAndStatsFollowTheBuff) {
    // With a single row the draw has one possible outcome, so the strict health rise checked below
    // does not depend on the seed.
    ReadJson::Instance()->BoxDrops = {BoxDrop{110, 1}};  // "生命+100": the health text must rise at once
    const int hpBefore = w.profile().HpInGame();
    ASSERT_TRUE(w.Tap(panel->QiYuBtn.Get()));
    // Checked before any frame passes: the free draw button disappears within the tap, so it
    // cannot be used a second time during the animation.
    EXPECT_FALSE(panel->QiYuBtn->gameObject()->activeSelf());
    EXPECT_EQ(panel->treasure->clip(), "5_open");
    EXPECT_NE(std::find(w.sounds.begin(), w.sounds.end(), "getReward"), w.sounds.end());
    WaitForOffer();
    EXPECT_EQ(panel->treasure->clip(), "5_loop");
    EXPECT_EQ(w.CountLogged("OpenAni"), 1);
    EXPECT_EQ(w.CountLogged("HideAni"), 1);
    const QiYuBuff offer = *panel->qiyubuff;
    EXPECT_EQ(panel->buffAttr->text(), offer.buffAttr);
    EXPECT_EQ(panel->buffAttr->color(), offer.newColor);
    EXPECT_NE(panel->buffImage->texture(), nullptr);

    // The expected buffs and health are measured instead of calculated: the offer is applied to
    // the real profile, the results are copied, and the old buffs are put back before the button
    // is pressed. Without the restore the take would add the buff a second time.
    const std::map<int, double> before = w.profile().BuffDic;
    w.profile().AddBuffDic(offer.buff.id);
    const std::map<int, double> expected = w.profile().BuffDic;
    const int hpWith = int(GetAttribute::GetHp());
    w.profile().BuffDic = before;

    ASSERT_TRUE(w.Tap(panel->GetBtn.Get()));
    // This second tap comes in the same frame as the first; if it counted, the buff would be
    // applied twice and two slots would fill.
    EXPECT_FALSE(w.Tap(panel->GetBtn.Get()));  // the closing popup takes nothing more
    w.engine().RunFor(0.5f);
    EXPECT_EQ(w.profile().BuffDic, expected);
    EXPECT_EQ(panel->GetedBuffNum, 1);
    EXPECT_EQ(SlotText(0)->text(), "效果1:" + offer.buffAttr);
    EXPECT_EQ(w.profile().HpInGame(), hpWith);
    EXPECT_GT(hpWith, hpBefore);
    EXPECT_EQ(Named("HpText")->text(), "血量：" + std::to_string(hpWith));
    EXPECT_FALSE(panel->QiYuObj->activeSelf());
    EXPECT_TRUE(panel->startBtn->gameObject()->activeSelf());
    EXPECT_TRUE(panel->adQiYuBtn->gameObject()->activeSelf());
}

TEST_F(PreparePanelTest, PaidDrawsNeedVerifiedVideosAndStopAtThree) {
    ASSERT_TRUE(w.Tap(panel->QiYuBtn.Get()));
    WaitForOffer();
    Take();
    // The button has to stay usable after each failure, since the loop taps it again. The wait
    // leaves time for a popup to appear if a failed video did lead to a draw.
    for (const char* failed : {"skipped", "not_verified", "load_error"}) {
        SetAdOutcome(failed);
        ASSERT_TRUE(w.Tap(panel->adQiYuBtn.Get()));
        w.engine().RunFor(1.6f);
        EXPECT_FALSE(panel->QiYuObj->activeSelf()) << failed;
    }
    SetAdOutcome("verified");
    // n is the total after the take; it begins at 2 because the free draw has already filled the
    // first slot.
    for (int n = 2; n <= 3; ++n) {
        ASSERT_TRUE(w.Tap(panel->adQiYuBtn.Get()));
        WaitForOffer();
        Take();
        EXPECT_EQ(panel->GetedBuffNum, n);
    }
    EXPECT_FALSE(panel->adQiYuBtn->gameObject()->activeSelf());
    // Three failed and two verified presses give five lines: the request is logged per press of
    // the video button whatever the outcome, and the free draw adds none.
    EXPECT_EQ(w.CountLogged("奇遇"), 5);
    // A video completion that arrives now draws nothing more.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_AD_ADD, Boxed("QiYu"));
    // The event was sent past the hidden button, so the limit of three must be kept by the handler
    // and not just by hiding the button.
    w.engine().RunFor(1.6f);
    EXPECT_FALSE(panel->QiYuObj->activeSelf());
    EXPECT_EQ(panel->qiyuBuffs.size(), 3u);
}

TEST_F(PreparePanelTest, RedrawingTwiceThenTakingAppliesOnlyTheLastOffer) {
    ASSERT_TRUE(w.Tap(panel->QiYuBtn.Get()));
    WaitForOffer();
    for (int i = 0; i < 2; ++i) {
        // The world starts with the "verified" outcome, so both redraws go through. They must
        // replace the open offer without applying it, or the buffs compared below would hold more
        // than the last one.
        ASSERT_TRUE(w.Tap(panel->RefBtn.Get()));
        w.engine().Step(4);
    }
    EXPECT_EQ(w.CountLogged("刷新奇遇"), 2);
    const QiYuBuff last = *panel->qiyubuff;
    const std::map<int, double> before = w.profile().BuffDic;
    w.profile().AddBuffDic(last.buff.id);
    const std::map<int, double> expected = w.profile().BuffDic;
    w.profile().BuffDic = before;
    Take();
    EXPECT_EQ(w.profile().BuffDic, expected);
    EXPECT_EQ(panel->qiyuBuffs.back().buff.id, last.buff.id);
}

TEST_F(PreparePanelTest, ClonesComeFiveAVideoAndTwoScreensListenToTheirOwnNames) {
    const int copies = w.profile().CopyNum();
    ASSERT_TRUE(w.Tap(panel->CopyBtn.Get()));
    w.engine().RunFor(0.5f);
    ASSERT_TRUE(panel->CopyObj->activeSelf());
    EXPECT_EQ(panel->CopyName->text(), "分身");
    EXPECT_EQ(panel->copyNum->text(), "x" + std::to_string(copies));
    EXPECT_NE(panel->copyImage->texture(), nullptr);

    // The three-choice screen is up at the same time: "Copy" is not its name, "RefTriadsDrop" is not ours.
    w.stage->GameState = EGameState::None;
    auto* triad = w.Show<TriadDropPanel>(TriadDropPanel::kName);
    ASSERT_NE(triad, nullptr);
    const auto offers = triad->triadsDrops;
    AppInterface::Instance()->ShowADbyName("Copy");
    AppInterface::Instance()->ShowADbyName("Copy");
    // Both requests are made before a frame passes, and each completed video adds five clones, so
    // the count rises by ten and neither is lost.
    w.engine().Step(4);
    EXPECT_EQ(w.profile().CopyNum(), copies + 10);
    EXPECT_EQ(panel->copyNum->text(), "x" + std::to_string(copies + 10));
    EXPECT_EQ(triad->triadsDrops, offers);
    const int copiesNow = w.profile().CopyNum();
    // A redraw can happen to give the same three offers again, so up to four videos are tried
    // before the offers must differ.
    for (int i = 0; i < 4 && triad->triadsDrops == offers; ++i) {
        AppInterface::Instance()->ShowADbyName("RefTriadsDrop");
        w.engine().Step(4);
    }
    EXPECT_NE(triad->triadsDrops, offers);
    EXPECT_EQ(w.profile().CopyNum(), copiesNow);
    // Taps go through the event system, so the other screen is put away before the close button of
    // the clone popup is pressed.
    w.ui->HideUIPanel(TriadDropPanel::kName);
    w.engine().RunFor(0.5f);

    ASSERT_TRUE(w.Tap(panel->CloseCopyBtn.Get()));
    w.engine().RunFor(0.5f);
    EXPECT_FALSE(panel->CopyObj->activeSelf());
}

TEST_F(PreparePanelTest, StartBeginsTheBattleAndCloseGoesHome) {
    ASSERT_TRUE(w.Tap(panel->QiYuBtn.Get()));
    WaitForOffer();
    Take();
    ASSERT_TRUE(w.Tap(panel->startBtn.Get()));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(w.stage->GameState, EGameState::Playing);
    // GameState changes within the tap, while OldGameState catches up only when the stage has run
    // its frames.
    w.engine().Step(2);
    EXPECT_EQ(w.stage->OldGameState, EGameState::Playing);

    // Another stage: the close button leaves for home without starting.
    auto h = platform::Assets::Instantiate(PreparePanel::kName, w.ui->normal.Get());
    w.engine().RunUntil([&] { return h->IsDone(); }, 1.0f);
    auto* again = h->Instance()->GetComponent<PreparePanel>();
    EXPECT_EQ(again->GetedBuffNum, 0);
    // Counted relative to this value, so only the scene load caused by the close button matters;
    // the load needs a few frames to happen.
    const int homes = w.homeScenes;
    ASSERT_TRUE(w.Tap(again->closeBtn.Get()));
    w.engine().Step(3);
    EXPECT_EQ(w.homeScenes, homes + 1);
}

}  // namespace

// The revive, win and lose screens driven through their buttons: revive only after a verified video,
// give up to the lose screen, the payouts and chests once per stage, UnlockLevel never lowered, home.
#include <gtest/gtest.h>

#include <string>

#include "ui/battle/BattleScreensKit.h"
#include "ui/battle/LosePanel.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/WinPanel.h"

using namespace corvane;
using corvane::testkit::BattleScreensWorld;
using corvane::testkit::SetAdOutcome;

namespace {

// Ends a stage by win, loss or death and checks what the matching screen pays into the profile and
// where its buttons lead. The stage holds the earned coins, experience and boss count; settling
// moves them to the profile once, and the screen shows the same amounts. Stage fields and the
// chest slots therefore have to be set before Settle is called. Saves are observed through their
// log line, which also shows that one payout is stored as one change.
class SettlePanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.CountEvents();
        w.BuildStage();
    }
    // Empties the three level-chest slots (or fills them all).
    void Slots(bool full) {
        // Three empty optionals are three free slots. The full variant puts the first chest of the
        // table in each, stamped with the current engine time, so there is no room for another.
        std::vector<std::optional<BoxItemData_GK>> slots(3);
        if (full)
            for (auto& s : slots) s = BoxItemData_GK{ReadJson::Instance()->BoxItemDatas.front(), w.engine().Now()};
        w.profile().SetBoxItem_GK(slots);
    }
    // Gives 0 for a slot that is absent, empty or without chest data, so a comparison with 0 means
    // "no chest here".
    int ChestIn(size_t slot) {
        const auto& s = w.profile().BoxItem_GK();
        return slot < s.size() && s[slot] && s[slot]->boxItemData ? s[slot]->boxItemData->id : 0;
    }
    // Settles the stage as the state machine does and waits for the screen.
    template <class P>
    P* Settle(ESettleState result, const char* name) {
        // Goes through the stage rather than showing the screen by name, so settling itself runs
        // as well. Every result other than Win is treated as a loss.
        if (result == ESettleState::Win) w.stage->Win();
        else w.stage->Lose();
        w.engine().RunUntil([&] { return w.ui->GetUIPanel(name) != nullptr; }, 2.0f);
        // The screen exists before it has finished appearing; the extra time lets it settle so
        // that taps land and the final background colour can be compared. The result is null if
        // the screen is of another type.
        w.engine().RunFor(0.8f);
        return dynamic_cast<P*>(w.ui->GetUIPanel(name));
    }
    // A running total of logged saves, meaningful only as a difference between two readings.
    int saves() const { return w.CountLogged(PlayerData::kSavedLogLine); }
    BattleScreensWorld w;
};

TEST_F(SettlePanelsTest, ReviveNeedsAVerifiedVideoAndGiveUpLeadsToTheLoseScreen) {
    w.stage->GameState = EGameState::None;
    // A non-zero damage makes a revival visible: it drops to 0 only when the hero is restored, so
    // 500 after a failed video proves that nothing happened.
    w.stage->totalDamage = 500;
    auto* panel = w.Show<ReveivePanel>(ReveivePanel::kName);
    ASSERT_NE(panel, nullptr);
    for (const char* failed : {"skipped", "not_verified", "load_error", "never"}) {
        SetAdOutcome(failed);
        ASSERT_TRUE(w.Tap(panel->reveiveBtn.Get()));
        w.engine().Step(4);
        EXPECT_TRUE(panel->gameObject()->activeSelf()) << failed;
        EXPECT_EQ(w.stage->totalDamage, 500) << failed;
    }
    // One line for each of the four failed presses, so asking is logged even when the video gives
    // nothing.
    EXPECT_EQ(w.CountLogged("复活"), 4);
    SetAdOutcome("verified");
    ASSERT_TRUE(w.Tap(panel->reveiveBtn.Get()));
    w.engine().Step(4);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(w.stage->totalDamage, 0);  // full health again
    EXPECT_EQ(w.stage->GameState, EGameState::Playing);
    EXPECT_NE(std::find(w.sounds.begin(), w.sounds.end(), "fuhuo"), w.sounds.end());

    // The second death shows the same screen again; giving up loses with the usual payout.
    w.stage->GameState = EGameState::None;
    // Set before giving up, because the loss pays out what the stage holds at that moment: the 40
    // coins checked at the end.
    w.stage->coinOutGame = 40;
    panel = w.Show<ReveivePanel>(ReveivePanel::kName);
    const int coins = w.profile().CoinNum();
    ASSERT_TRUE(w.Tap(panel->abandonBtn.Get()));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(w.stage->settleState, ESettleState::Lose);
    w.engine().RunUntil([&] { return w.ui->GetUIPanel(LosePanel::kName) != nullptr; }, 2.0f);
    EXPECT_EQ(w.profile().CoinNum(), coins + 40);
}

TEST_F(SettlePanelsTest, TwoRevivalVideosReviveOnceAndBothCount) {
    w.stage->GameState = EGameState::None;
    auto* panel = w.Show<ReveivePanel>(ReveivePanel::kName);
    const int watched = w.profile().ADNumWatched();
    // Revivals are counted by their "fuhuo" sound, with a listener separate from the one the
    // fixture registers.
    int revives = 0, key = 0;
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_PLAY_MUSIC, DataEventHandlerFunction(&key, std::function<void(Corvane::EventArgs&)>(
                                                                          [&](Corvane::EventArgs& e) { revives += e.Data().ToString() == "fuhuo"; })));
    ASSERT_TRUE(w.Tap(panel->reveiveBtn.Get()));
    ASSERT_TRUE(w.Tap(panel->reveiveBtn.Get()));  // asked twice before the first video ends
    w.engine().Step(4);
    EXPECT_EQ(revives, 1);  // the hidden screen misses the second completion
    // Both videos count as watched although only one revived, so this counter does not depend on
    // the screen being visible.
    EXPECT_EQ(w.profile().ADNumWatched(), watched + 2);
}

TEST_F(SettlePanelsTest, WinPaysOnceWithChestSevenAndNeverLowersTheUnlockMark) {
    Slots(false);
    w.profile().SetCurrentLevel(3);
    // Winning stage 3 would by itself open stage 4. With the mark already at 7, writing 4 would
    // lock stages the player has reached, so the higher value has to win.
    w.profile().SetUnlockLevel(7);
    w.stage->coinOutGame = 120;
    w.stage->expOutGame = 30;
    const int coins = w.profile().CoinNum(), exp = w.profile().Exp();
    const int savesBefore = saves();
    auto* panel = Settle<WinPanel>(ESettleState::Win, WinPanel::kName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(saves(), savesBefore + 1);  // coins, experience, unlock mark and chest: one stored change
    EXPECT_EQ(w.profile().CoinNum(), coins + 120);
    EXPECT_EQ(w.profile().Exp(), exp + 30);
    EXPECT_EQ(w.profile().UnlockLevel(), 7);  // replaying stage 3 keeps stages up to 7
    EXPECT_EQ(ChestIn(0), WinPanel::kChestId);
    EXPECT_EQ(panel->coin_add->text(), "+120");
    EXPECT_EQ(panel->exp_add->text(), "+30");
    EXPECT_EQ(panel->station->text(), "第3关");
    EXPECT_TRUE(panel->haveslots->activeSelf());
    EXPECT_FALSE(panel->noslots->activeSelf());
    EXPECT_NEAR(panel->background->color().a, 0.8f, 1e-4f);
    EXPECT_EQ(w.stage->GameState, EGameState::None);

    // Shown again (or the lose screen after it): nothing more is paid.
    w.ui->ShowUIPanel(WinPanel::kName);
    // Neither showing the screen again nor a loss after the win may settle the stage anew. The
    // second slot is still free, so an extra chest would show up there.
    w.stage->Lose();
    w.engine().RunFor(1.0f);
    EXPECT_EQ(w.profile().CoinNum(), coins + 120);
    EXPECT_EQ(ChestIn(1), 0);
    EXPECT_EQ(panel->coin_add->text(), "+120");
}

TEST_F(SettlePanelsTest, WinOnTheHighestStageUnlocksTheNextAndZeroCoinsShowAPlus) {
    Slots(true);
    w.profile().SetCurrentLevel(4);
    w.profile().SetUnlockLevel(4);
    auto* panel = Settle<WinPanel>(ESettleState::Win, WinPanel::kName);
    // Stage 4 is both the one played and the highest unlocked, so the mark moves up by one to 5.
    EXPECT_EQ(w.profile().UnlockLevel(), 5);
    EXPECT_EQ(panel->coin_add->text(), "+0");
    EXPECT_FALSE(panel->haveslots->activeSelf());  // every slot taken: no chest, and it says so
    EXPECT_TRUE(panel->noslots->activeSelf());
    EXPECT_GE(w.CountLogged(AppInterface::kNotConfiguredLog), 1);  // the score is posted (no server here)
}

// The chest grows with the bosses killed: up to 4 give chest 3, 5 to 9 give chest 4, and 12 gives
// chest 5. The pairs 4 and 5 test the exact edge of the first step.
TEST_F(SettlePanelsTest, LoseGivesTheChestOfItsBossCountAndKeepsTheUnlockMark) {
    struct Case {
        int bosses, chest;
    } cases[] = {{0, 3}, {4, 3}, {5, 4}, {9, 4}, {12, 5}};
    for (const Case& c : cases) EXPECT_EQ(LosePanel::ChestFor(c.bosses), c.chest) << c.bosses;

    Slots(false);
    w.profile().SetCurrentLevel(2);
    w.profile().SetUnlockLevel(2);
    // Twelve bosses lead to chest 5 in the first free slot, the same value the table above
    // expects, this time through the whole settling path.
    w.stage->killedBossNum = 12;
    w.stage->coinOutGame = 0;
    w.stage->expOutGame = 15;
    w.stage->lastPlayerName = "阿青";
    auto* panel = Settle<LosePanel>(ESettleState::Lose, LosePanel::kName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ChestIn(0), 5);
    // The current level equals the mark, the very case in which a win would raise it; a loss must
    // leave it at 2.
    EXPECT_EQ(w.profile().UnlockLevel(), 2);
    EXPECT_EQ(panel->coin_add->text(), "+0金币");
    EXPECT_EQ(panel->exp_add->text(), "+15经验");
    EXPECT_EQ(panel->tip->text(), "距离上一个玩家 阿青 还差1个狩猎");
    EXPECT_EQ(panel->station->text(), "第2关");
    ASSERT_TRUE(w.Tap(panel->moregameBtn.Get()));
    EXPECT_EQ(w.CountLogged("更多游戏！"), 1);
}

TEST_F(SettlePanelsTest, ReturnAndRankingLoadHomeOnceWithTheRankingWish) {
    for (bool rank : {false, true}) {
        SCOPED_TRACE(rank);
        // A stage pays and settles once, and the first round has left for the home scene, so the
        // second round needs a new stage with its own panel layers.
        if (rank) w.BuildStage();
        auto* panel = Settle<WinPanel>(ESettleState::Win, WinPanel::kName);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(w.Tap(panel->doublegetBtn.Get()));
        // The log is not cleared between rounds, so the second round finds the line of the first
        // as well.
        EXPECT_EQ(w.CountLogged("获取双倍奖励！"), rank ? 2 : 1);
        // The flag starts as the opposite of what is expected, which forces both buttons to write
        // it: the return button must clear it and the ranking button must set it.
        w.profile().isOpenRank = !rank;
        const int homes = w.homeScenes;
        platform::Button* button = rank ? panel->rankBtn.Get() : panel->returnBtn.Get();
        const int taps = int(std::count(w.sounds.begin(), w.sounds.end(), "tapButton"));
        ASSERT_TRUE(w.Tap(button));
        // No frame passes between the two taps. A second accepted press would load the home scene
        // twice and play the button sound again, which the counts below would show.
        EXPECT_FALSE(w.Tap(button));  // gone with the first press
        EXPECT_EQ(w.profile().isOpenRank, rank);
        w.engine().Step(3);
        EXPECT_EQ(w.homeScenes, homes + 1);
        EXPECT_NE(platform::GameObject::Find("MainSceneMarker"), nullptr);
        EXPECT_EQ(std::count(w.sounds.begin(), w.sounds.end(), "tapButton"), taps + 1);
    }
}

}  // namespace

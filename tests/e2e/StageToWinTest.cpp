// A stage of the shipped data played headless the way a player meets it: the prepare screen's free
// draw, take and start; the stage's bosses killed by projectiles; every three-choice screen answered by
// a tap on a card, every revive paid by a (scripted) verified video; the win screen's payout; and the
// return button back to "MainScene". Every press goes through the pointer and the event system.
#include <gtest/gtest.h>

#include "battle/TestProjectiles.h"
#include "e2e/StageScreensKit.h"
#include "ui/battle/ReveivePanel.h"
#include "ui/battle/TriadDropPanel.h"
#include "ui/battle/WinPanel.h"

using namespace corvane;

namespace {

TEST(StageToWinTest, PrepareScreenToTheWinScreenAndHome) {
    testkit::RealStageWorld w;
    w.profile().SetUnlockLevel(1);
    const int coins = w.profile().CoinNum();
    ASSERT_TRUE(w.LoadStage()) << w.Problems();
    ASSERT_TRUE(w.StartThroughPrepare());
    EXPECT_EQ(w.sm->GameState, EGameState::Playing);
    ASSERT_NE(Player::Existing(), nullptr);
    EXPECT_EQ(Player::Existing()->copyNum->text(), "秘偶x" + std::to_string(w.profile().CopyNum()));  // InitCopy ran
    EXPECT_FALSE(Player::Existing()->copyBtn->interactable());  // no clone charges in a new profile

    auto* turret = platform::GameObject::Create("Turret")->AddComponent<testkit::ProjectileTurret>();
    turret->damage = 60;
    testkit::SetAdOutcome("verified");
    int cards = 0, revives = 0;
    const bool won = w.engine().RunUntil(
        [&] {
            if (auto* triad = w.Up<TriadDropPanel>(TriadDropPanel::kName);
                triad && !triad->closing() && triad->transform()->localScale().x > 0.99f)
                cards += w.Tap(triad->TriadDropItems[0].Get());
            if (auto* revive = w.Up<ReveivePanel>(ReveivePanel::kName)) revives += w.Tap(revive->reveiveBtn.Get());
            auto* win = w.Up<WinPanel>(WinPanel::kName);
            return win && win->transform()->localScale().x > 0.99f;
        },
        900.0f, 1.0f / 30.0f);
    ASSERT_TRUE(won) << "bosses " << w.sm->killedBossNum << "/" << StationManager::BossCount() << ", rows "
                     << w.sm->indexForEnemyCreating;
    EXPECT_EQ(w.sm->settleState, ESettleState::Win);
    EXPECT_EQ(w.sm->killedBossNum, StationManager::BossCount());
    EXPECT_GT(cards, 0);
    auto* win = w.Up<WinPanel>(WinPanel::kName);
    EXPECT_GT(w.sm->coinOutGame, 0);
    EXPECT_EQ(w.profile().CoinNum(), coins + w.sm->coinOutGame);
    EXPECT_EQ(w.profile().UnlockLevel(), 2);
    EXPECT_EQ(win->coin_add->text(), "+" + std::to_string(w.sm->coinOutGame));
    EXPECT_TRUE(win->haveslots->activeSelf());
    EXPECT_EQ(w.profile().BoxItem_GK()[0]->boxItemData->id, WinPanel::kChestId);

    const int homes = w.homeScenes;
    w.engine().RunFor(0.4f);
    ASSERT_TRUE(w.Tap(win->returnBtn.Get()));
    w.engine().Step(3);
    EXPECT_EQ(w.homeScenes, homes + 1);
    EXPECT_EQ(StationManager::Existing(), nullptr);
    EXPECT_FALSE(w.profile().isOpenRank);
    EXPECT_FALSE(w.Logged(platform::LogType::Exception, "")) << w.Problems();
    (void)revives;
}

// Running out of health in a real stage: the revive screen, a verified video, full health, the escort.
TEST(StageToWinTest, ARevivePaidByAVideoRestoresFullHealthAndSendsTheEscort) {
    testkit::RealStageWorld w;
    ASSERT_TRUE(w.LoadStage()) << w.Problems();
    ASSERT_TRUE(w.StartThroughPrepare());
    w.engine().Step(2);
    w.sm->RefreashHp(w.profile().HpInGame() + 1);  // one more than there is
    w.engine().RunFor(0.5f);
    auto* revive = w.Up<ReveivePanel>(ReveivePanel::kName);
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(w.sm->playerRealHp, 0);
    testkit::SetAdOutcome("skipped");
    ASSERT_TRUE(w.Tap(revive->reveiveBtn.Get()));
    w.engine().Step(4);
    EXPECT_NE(w.Up<ReveivePanel>(ReveivePanel::kName), nullptr);
    testkit::SetAdOutcome("verified");
    ASSERT_TRUE(w.Tap(revive->reveiveBtn.Get()));
    w.engine().Step(4);
    EXPECT_EQ(w.Up<ReveivePanel>(ReveivePanel::kName), nullptr);
    EXPECT_EQ(w.sm->GameState, EGameState::Playing);
    EXPECT_EQ(w.sm->playerRealHp, w.profile().HpInGame());
    ASSERT_TRUE(w.sm->zushiParent);
    platform::Transform* escort = w.sm->zushiParent.Get();
    auto shown = [&] {
        int active = 0;
        for (int i = 0; i < escort->childCount(); ++i) active += escort->GetChild(i)->gameObject()->activeSelf();
        return active;
    };
    EXPECT_TRUE(w.engine().RunUntil([&] { return shown() == escort->childCount() && shown() > 0; }, 2.0f));
    EXPECT_TRUE(w.engine().RunUntil([&] { return shown() == 0; }, 10.0f));  // swept ahead, then gone
}

// The first show of the revive or three-choice screen loads its model. When the last boss falls while
// that load runs, the settlement comes first and the screen, once loaded, stays closed: the win
// screen is the one up, on top, and play does not resume behind it.
TEST(StageToWinTest, AModalScreenLoadedAfterTheSettlementStaysClosed) {
    for (const char* modal : {TriadDropPanel::kName, ReveivePanel::kName}) {
        SCOPED_TRACE(modal);
        testkit::RealStageWorld w;
        w.catalogue().SetLoadFrames(modal, 12);  // a slow first load: still running at the settlement
        ASSERT_TRUE(w.LoadStage()) << w.Problems();
        ASSERT_TRUE(w.StartThroughPrepare());
        w.engine().Step(2);
        ASSERT_EQ(w.ui->GetUIPanel(modal), nullptr) << "not loaded before";
        if (std::string(modal) == TriadDropPanel::kName)
            w.sm->OpenTriadDrop();
        else
            w.sm->RefreashHp(w.profile().HpInGame() + 1);
        w.engine().Step(2);
        ASSERT_EQ(w.ui->GetUIPanel(modal), nullptr) << "the load is in flight";
        w.sm->killedBossNum = StationManager::BossCount() - 1;
        w.sm->AddKilledBossNum();  // the last boss
        ASSERT_TRUE(w.engine().RunUntil([&] { return w.ui->GetUIPanel(modal) != nullptr; }, 3.0f)) << "loaded at last";
        w.engine().RunFor(1.0f);
        auto* win = w.Up<WinPanel>(WinPanel::kName);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(w.Up<UIBase>(modal), nullptr) << "nothing opens over the settlement";
        EXPECT_EQ(w.sm->settleState, ESettleState::Win);
        EXPECT_NE(w.sm->GameState, EGameState::Playing);
        EXPECT_TRUE(w.Tap(win->returnBtn.Get())) << "the win screen takes the tap";
    }
}

}  // namespace

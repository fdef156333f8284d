// Stage 1 of the shipped data played headless from the first spawn tick to the last boss: a turret of
// test projectiles stands in for the weapons, and a bot answers every screen the way a player would
// (a card taken, a revive). The stage must end in a win with every boss counted.
#include <gtest/gtest.h>

#include "battle/StageTestKit.h"

using namespace corvane;

namespace {

TEST(StagePlayTest, StageOnePlaysToTheWin) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    auto* turret = platform::GameObject::Create("Turret")->AddComponent<testkit::ProjectileTurret>();
    turret->damage = 60;
    w.sm->GameState = EGameState::Playing;
    int resumes = 0, revives = 0;
    const bool settled = w.engine().RunUntil(
        [&] {
            if (w.sm->GameState == EGameState::None && !w.sm->isSettled && w.sm->OldGameState == EGameState::None) {
                if (w.sm->playerRealHp <= 0) {
                    w.sm->Reveive();
                    ++revives;
                } else {
                    w.sm->GameState = EGameState::Playing;
                    ++resumes;
                }
            }
            return w.sm->isSettled && w.sm->OldGameState == EGameState::None;
        },
        600.0f, 1.0f / 30.0f);
    ASSERT_TRUE(settled) << "rows spawned " << w.sm->indexForEnemyCreating << ", bosses " << w.sm->killedBossNum;
    w.Run(0.1f);  // the screen's model arrives
    EXPECT_EQ(w.sm->settleState, ESettleState::Win);
    EXPECT_EQ(w.sm->killedBossNum, StationManager::BossCount());
    EXPECT_EQ(w.sm->indexForEnemyCreating, int(w.data().LevelHpConfigs.size()));
    EXPECT_EQ(w.Shown("UIPanel/WinPanel"), 1);
    EXPECT_EQ(w.Shown("UIPanel/LosePanel"), 0);
    EXPECT_TRUE(w.sm->isHungryGloveGeted) << "the avatar walks the middle, where the first boss's glove falls";
    EXPECT_GE(w.Shown("UIPanel/TriadDropPanel"), StationManager::BossCount() - 2);
    EXPECT_GT(w.sm->coinOutGame, 0);
    EXPECT_EQ(w.sm->expOutGame, StationManager::BossCount() * w.sm->levelData.exp);
    EXPECT_FALSE(w.rw.Logged(platform::LogType::Exception, "")) << w.rw.Problems();
    (void)revives;
    (void)resumes;
}

}  // namespace

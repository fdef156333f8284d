// A stage of the shipped data, headless, through the real "StationScene": setup, the spawn sequence and
// its positions, hits and deaths, drops, the glove and the three-choice screens, health and revive, the
// escort, the avatar's steering, clones and ground, and a stage that settles once.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "battle/Effect.h"
#include "battle/GameLayers.h"
#include "battle/HungryGlove.h"
#include "battle/MagicArray.h"
#include "battle/PlayerCopy.h"
#include "battle/StageModelKeys.h"
#include "battle/TrunkControl.h"
#include "battle/ZuShi.h"
#include "battle/StageTestKit.h"
#include "battle/weapons/FireManager.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/SymbolManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "platform/Input.h"
#include "platform/render/MeshRenderer.h"
#include "profile/GetAttribute.h"

using namespace corvane;
using platform::GameObject;
using platform::Vector3;
using testkit::StageWorld;

namespace {

// Takes any component of the object, since the size belongs to the object's RectTransform; the
// tests read the banner's height through it.
platform::Vector2 RectTransformSize(platform::Component* c) {
    return platform::RectTransform::Of(c->gameObject())->sizeDelta();
}

// googletest makes a new fixture per test, so each one starts with a StageWorld of its own. The
// world is built as a member before SetUp runs, and a failed ASSERT there skips the test body, so
// the bodies may take a loaded stage for granted.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.ready) << w.rw.Problems();
        ASSERT_TRUE(w.loaded) << w.rw.Problems();
    }
    int BossCount() { return StationManager::BossCount(); }
    StageWorld w;
};

TEST_F(StageTest, SetupReadsTheLevelRowAndResetsTheHud) {
    const LevelData& row = w.data().LevelDatas[0];
    EXPECT_EQ(w.sm->levelData, row);
    EXPECT_EQ(w.sm->weight1, row.weight1);
    // Worked with round numbers: a row distance of 500 and a move speed of 4 give a Cooldown of
    // 500 / 4 * 0.008 = 1, and a spacing of 500 * 0.01 = 5 between spawns. A faster avatar
    // shortens the wait but leaves the spacing alone.
    EXPECT_FLOAT_EQ(w.sm->Cooldown, float(row.distance) / GetAttribute::GetMoveSpeed() * 0.008f);
    EXPECT_FLOAT_EQ(w.sm->distanceCreateMonsters, float(row.distance) * 0.01f);
    EXPECT_EQ(w.sm->enemyDics.size(), w.data().EnemieDatas.size());
    EXPECT_EQ(w.sm->StationInfo->text(), "第1关0/21");
    EXPECT_EQ(w.sm->tittle->text(), TextOf(w.data().InGameLevels[0].title));
    EXPECT_EQ(w.sm->hpText->text(), std::to_string(int(GetAttribute::GetHp())));
    EXPECT_EQ(w.sm->swordNumText->text().rfind("丧钟x", 0), 0u);
    // Every sub-pool with the stage's options.
    for (const char* item : {"MagicArrayEitherDrop", "MagicArray", "HungryGlove"}) {
        auto* sub = platform::Pool::Find("Buff")->GetSubPool(item);
        ASSERT_NE(sub, nullptr) << item;
        EXPECT_EQ(sub->options().preload, 5);
        EXPECT_FALSE(sub->options().limitInstances);
        EXPECT_TRUE(sub->options().cullDespawned);
        EXPECT_EQ(sub->options().cullAbove, 10);
        EXPECT_FLOAT_EQ(sub->options().cullDelay, 5);
    }
    for (int id : row.monster)
        EXPECT_TRUE(platform::Pool::Find("Enemy")->HasSubPool(TextOf(w.sm->enemyDics[id].show))) << id;
    for (int id : row.bossMonster)
        EXPECT_TRUE(platform::Pool::Find("Enemy")->HasSubPool(TextOf(w.sm->enemyDics[id].show))) << id;
    EXPECT_FALSE(w.rw.Logged(platform::LogType::Exception, "")) << w.rw.Problems();
}

TEST_F(StageTest, TheSequenceSpawnsAheadAlternatingWithBossesInTheMiddle) {
    w.Play();
    const int firstBoss = w.FirstBossRow();
    ASSERT_GT(firstBoss, 2);
    const auto& rows = w.data().LevelHpConfigs;
    const LevelData& level = w.sm->levelData;
    // Resetting both counters makes loop index i the row being spawned and puts row 0 at z = 5,
    // whatever was spawned before.
    w.sm->indexForEnemyCreating = 0;
    w.sm->position_z = 0;
    // The lane flips after a regular monster and is left alone by a boss. Left, boss, next
    // therefore reads -1, 0, 1: the row after a boss carries on with the lane that was due.
    float expectX = -1;
    // Going two rows beyond the boss shows the alternation picking up again; firstBoss + 3 rows
    // are spawned in all, which is the index checked at the end.
    for (int i = 0; i <= firstBoss + 2; ++i) {
        Enemy* e = w.SpawnNext();
        ASSERT_NE(e, nullptr) << "row " << i;
        platform::Transform* t = e->transform();
        EXPECT_FLOAT_EQ(t->localPosition().z, 5.0f * float(i + 1)) << "row " << i;
        // Health is the row's value times the level's, spread by up to a tenth either way. A base
        // of 1000 allows 899 to 1100, the extra 1 at the lower end making room for rounding.
        const double base = rows[size_t(i)].hp * double(level.hp);
        EXPECT_GE(e->hp, int(base * 0.9) - 1) << "row " << i;
        EXPECT_LE(e->hp, int(base * 1.1)) << "row " << i;
        EXPECT_NEAR(std::fabs(t->localEulerAngles().y), 180.0f, 0.01f);
        if (rows[size_t(i)].isBoss) {
            EXPECT_EQ(e->isBoss, 1);
            EXPECT_FLOAT_EQ(t->localPosition().x, 0);
            EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
            EXPECT_EQ(e->gameObject()->name().rfind("Boss_", 0), 0u);
        } else {
            EXPECT_FLOAT_EQ(t->localPosition().x, expectX) << "row " << i;
            EXPECT_EQ(t->localScale(), Vector3(1.2f, 1.2f, 1.2f));
            expectX = -expectX;
        }
    }
    EXPECT_EQ(w.sm->indexForEnemyCreating, firstBoss + 3);
}

TEST_F(StageTest, APickupPairDelaysTheNextMonsterByOneTick) {
    w.Play();
    const int index = w.sm->indexForEnemyCreating;
    const float z = w.sm->position_z;
    // With weight1 at 0 the tick lays a pair of pickups where a monster would have come; other
    // tests use the same switch.
    w.sm->weight1 = 0;
    w.sm->CreatMonsters();
    auto pair = w.Spawned("Buff", "MagicArrayEitherDrop");
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(w.sm->indexForEnemyCreating, index);  // the sequence did not move
    auto* a = pair[0]->GetComponent<MagicArray>();
    auto* b = pair[1]->GetComponent<MagicArray>();
    EXPECT_EQ(pair[0]->transform()->localPosition(), Vector3(-1, 0.6f, z + 5));
    EXPECT_EQ(pair[1]->transform()->localPosition(), Vector3(1, 0.6f, z + 5));
    EXPECT_EQ(a->_eitherId, b->_eitherId);
    EXPECT_TRUE(a->_isEitherDropCreated && a->canBeTrigger);
    // Without the glove the two types are one of (1, 2), (2, 6), (1, 6).
    auto typeOf = [&](const MagicArray* m) {
        for (const auto& e : w.data().EitherDrops)
            if (e.id == m->_buffTable.id) return e.type;
        return 0;
    };
    // The pairs are ordered, left pickup first: (1, 2) is allowed and (2, 1) is not.
    const std::set<std::pair<int, int>> allowed{{1, 2}, {2, 6}, {1, 6}};
    EXPECT_TRUE(allowed.count({typeOf(a), typeOf(b)})) << typeOf(a) << "," << typeOf(b);
    Enemy* next = w.SpawnNext();
    ASSERT_NE(next, nullptr);
    // The pair used up one step of the track but no row: it lies at z + 5, and the monster that
    // was due comes at z + 10 with the index moved by one.
    EXPECT_FLOAT_EQ(next->transform()->localPosition().z, z + 10);
    EXPECT_EQ(w.sm->indexForEnemyCreating, index + 1);
}

TEST_F(StageTest, TakingOneOfAPairMakesTheOtherInertButNotAMonsterDrop) {
    w.Play();
    w.sm->weight1 = 0;
    w.sm->CreatMonsters();
    auto pair = w.Spawned("Buff", "MagicArrayEitherDrop");
    ASSERT_EQ(pair.size(), 2u);
    Enemy* e = w.SpawnNext();
    e->Init(0, 1, 3, 0);
    e->CreatDrop();  // a single pickup from the monster drop table
    auto drops = w.Spawned("Buff", "MagicArray");
    ASSERT_EQ(drops.size(), 1u);
    auto* drop = drops[0]->GetComponent<MagicArray>();
    auto* left = pair[0]->GetComponent<MagicArray>();
    auto* right = pair[1]->GetComponent<MagicArray>();
    const int buffId = left->_buffTable.id;
    const double before = w.profile().GetBuffValue(left->_buffTable.attrId1);
    std::vector<std::string> sounds;
    int key = 0;
    // The listener goes in before the avatar moves, because the "getBooster" sound is dispatched
    // while the pickup is taken. sounds must outlive that moment, as the lambda holds it by
    // reference.
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_PLAY_MUSIC,
        DataEventHandlerFunction(&key, [&](Corvane::EventArgs& a) { sounds.push_back(a.Data().ToString()); }));
    // Pickups hover 0.6 above the ground, so the offset is taken off to put the avatar on the
    // track under the pickup.
    w.MoveAvatarTo(pair[0]->transform()->position() - Vector3{0, 0.6f, 0});
    w.Frame();
    w.Frame();
    EXPECT_FALSE(pair[0]->activeSelf());  // taken: back in the pool
    EXPECT_TRUE(pair[1]->activeSelf());   // the partner stays, inert
    EXPECT_FALSE(right->canBeTrigger);
    EXPECT_TRUE(drop->canBeTrigger);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "getBooster"), sounds.end());
    if (left->_buffTable.attrId1 != 0) {
        EXPECT_NE(w.profile().GetBuffValue(left->_buffTable.attrId1), before) << "buff " << buffId;
    }
    // The inert partner cannot be taken.
    w.MoveAvatarTo(pair[1]->transform()->position() - Vector3{0, 0.6f, 0});
    w.Frame();
    w.Frame();
    EXPECT_TRUE(pair[1]->activeSelf());
}

TEST_F(StageTest, APickupShowsItsQualityColourAndItsIcon) {
    w.Play();
    Enemy* e = w.SpawnNext();
    for (const auto& buff : w.data().BuffTables) {
        // A quality of 1 to 5 maps to tx[quality - 1]; any other value has no visual and would
        // index outside the list. The break below ends the loop after the first row that fits.
        if (buff.quality < 1 || buff.quality > 5) continue;
        e->CreatDrop();
        auto drops = w.Spawned("Buff", "MagicArray");
        auto* m = drops.back()->GetComponent<MagicArray>();
        // CreatDrop picks a buff by itself; SetData replaces it with the known row, so the
        // expectations do not hang on the draw.
        m->SetData(buff, "", false);
        for (int q = 0; q < 5; ++q) EXPECT_EQ(m->tx[size_t(q)]->activeSelf(), q == buff.quality - 1);
        auto* icon = m->tx[size_t(buff.quality - 1)]->transform()->GetChild(m->particalindex)->gameObject();
        auto* r = icon->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->material()->mainTexture(), nullptr) << "buff " << buff.id;
        EXPECT_EQ(m->buffName->text(), TextOf(buff.text));
        const auto& colour = w.data().ExpColors[size_t(buff.quality - 1)];
        EXPECT_EQ(m->buffName->color(), ReadJson::GetColor(TextOf(colour.nameColor)));
        EXPECT_EQ(m->bg->color(), ReadJson::GetColor(TextOf(colour.nameColor)));
        break;
    }
}

TEST_F(StageTest, HitsShakeFlashAndSubtractFromTheDisplayedHealth) {
    w.Play();
    Enemy* e = w.SpawnNext();
    e->Init(0, 100, 3, 0);
    auto* mat = e->_mat.get();
    ASSERT_NE(mat, nullptr);
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlbedoIntensity"), 2);
    w.guns->Fire(e->transform(), 30.7f);
    w.Run(0.04f);
    // A hit of 30.7 takes 30: 100 - 30.7 would be 69.3, yet the health expected is 70, because the
    // fraction is dropped.
    EXPECT_EQ(e->realHp, 70);
    EXPECT_TRUE(e->isShakeing || e->transform()->localScale() == Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlbedoIntensity"), 4);
    // hp is the number on display and slides down to realHp, the value already settled. A hit
    // starts from what is displayed: if shown is 90, the second 30 leaves 60, where counting from
    // realHp would leave 70 - 30 = 40.
    const int shown = e->hp;
    EXPECT_GT(shown, 70);  // still moving down
    w.guns->Fire(e->transform(), 30);
    w.Run(0.02f);
    EXPECT_EQ(e->realHp, shown - 30);
    EXPECT_GT(e->realHp, 40) << "the second hit counts from the displayed health";
    w.Run(0.5f);
    EXPECT_EQ(e->hp, e->realHp);
    EXPECT_EQ(e->hpText->text(), std::to_string(e->hp));
    EXPECT_FLOAT_EQ(mat->GetFloat("_AlbedoIntensity"), 2);
    EXPECT_FALSE(e->isShakeing);
    // A hit of at least the displayed health kills at once and pays the coins.
    const int coins = w.sm->coinOutGame;
    w.guns->Fire(e->transform(), float(e->hp));
    w.Run(0.04f);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(w.sm->coinOutGame, coins + 3);
    auto drops = w.Spawned("Buff", "MagicArray");
    ASSERT_EQ(drops.size(), 1u);  // a regular monster leaves a pickup where it stood
    // The fallen monster was put back in its pool, not destroyed, so its transform can still be
    // read for the place where it stood.
    EXPECT_EQ(drops[0]->transform()->localPosition(), e->transform()->localPosition() + Vector3(0, 0.6f, 0));
    EXPECT_FALSE(drops[0]->GetComponent<MagicArray>()->_isEitherDropCreated);
}

TEST_F(StageTest, AMonsterPassedByFiveUnitsReturnsWithoutCoins) {
    w.Play();
    Enemy* e = w.SpawnNext();
    const float z = e->transform()->position().z;
    w.sm->GameState = EGameState::None;  // the avatar stands still where it is put
    w.Frame();
    // The distance counts along the track: an avatar 4.9 units beyond the monster keeps it, 5.1
    // sends it back. Leaving by distance is not a death, so neither coins nor a pickup follow.
    w.MoveAvatarTo({1, 0, z + 4.9f});  // the other lane: no contact
    w.Frame();
    EXPECT_TRUE(e->gameObject()->activeSelf());
    w.MoveAvatarTo({1, 0, z + 5.1f});
    w.Frame();
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(w.sm->coinOutGame, 0);
    EXPECT_TRUE(w.Spawned("Buff", "MagicArray").empty());
}

TEST_F(StageTest, RunningIntoAStrongerMonsterLeavesItStandingAndOpensTheReviveScreen) {
    struct Case {
        int monsterHp;  // relative to the player's remaining health
        bool revive;
    };
    // With 50 health left, a monster of 51 costs one more than the player has and brings the
    // revive screen; a monster of exactly 50 takes the player to 0 and play goes on. playerRealHp
    // ends at 0 both times, so the screen is what tells the cases apart.
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        w.LoadStage();
        w.Play();
        Enemy* e = w.SpawnNext();
        const int left = w.sm->playerRealHp;
        e->Init(0, left + c.monsterHp, 3, 0);
        w.MoveAvatarTo(e->transform()->position() + Vector3{0, 0, -0.2f});
        w.Run(0.06f);
        EXPECT_TRUE(e->gameObject()->activeSelf()) << c.monsterHp;
        EXPECT_EQ(w.sm->playerRealHp, 0);
        EXPECT_TRUE(w.rw.Logged(platform::LogType::Log, "碰到玩家，玩家血量不足，玩家死亡"));
        w.Run(0.1f);
        if (c.revive) {
            EXPECT_EQ(w.Shown("UIPanel/ReveivePanel"), 1);
            EXPECT_TRUE(w.sm->isGamePause);
        } else {
            EXPECT_EQ(w.Shown("UIPanel/ReveivePanel"), 0);
            EXPECT_EQ(w.sm->OldGameState, EGameState::Playing);
            EXPECT_FALSE(w.sm->isGamePause);
        }
        w.shows.clear();
    }
}

TEST_F(StageTest, RunningIntoAWeakerMonsterKillsItAndCostsItsHealth) {
    w.Play();
    Enemy* e = w.SpawnNext();
    const int left = w.sm->playerRealHp;
    e->Init(0, 7, 3, 0);
    w.MoveAvatarTo(e->transform()->position() + Vector3{0, 0, -0.2f});
    w.Run(0.06f);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(w.sm->playerRealHp, left - 7);
    EXPECT_EQ(w.sm->hpText->text(), std::to_string(left - 7));
    EXPECT_TRUE(platform::Tween::IsTweening(w.player->transform())) << "the avatar shakes";
    w.Run(1.1f);
    EXPECT_EQ(w.player->transform()->localScale(), Vector3(1, 1, 1)) << "and comes back to its size";
}

TEST_F(StageTest, TheFirstBossDropsTheGloveAndTakingItOpensTheScreenLaterEvenWithTheBannerHidden) {
    w.Play();
    Enemy* boss = w.SpawnBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->isBoss, 1);
    // Death is called directly, so the outcome depends on no weapon or contact. The glove, the
    // counter, the experience and the label must be right as soon as it returns, before a frame
    // runs.
    boss->Death();
    EXPECT_EQ(w.sm->killedBossNum, 1);
    EXPECT_EQ(w.sm->expOutGame, w.sm->levelData.exp);
    EXPECT_EQ(w.sm->StationInfo->text(), "第1关1/21");
    auto gloves = w.Spawned("Buff", "HungryGlove");
    ASSERT_EQ(gloves.size(), 1u);
    EXPECT_EQ(gloves[0]->transform()->localPosition(), boss->transform()->localPosition() + Vector3(0, 0.6f, 0));
    ASSERT_NE(gloves[0]->GetComponent<HungryGlove>(), nullptr);
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 0);  // the first boss opens no screen
    w.MoveAvatarTo(gloves[0]->transform()->position() - Vector3{0, 0.6f, 0});
    w.Run(0.06f);
    EXPECT_TRUE(w.sm->isHungryGloveGeted);
    Effect* banner = GameObject::FindObjectOfType<Effect>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text->text(), Effect::kGloveText);
    EXPECT_FLOAT_EQ(RectTransformSize(banner).y, 140);
    banner->gameObject()->SetActive(false);  // hidden meanwhile: the screen still comes
    // Together with the 0.06 s above, the screen must be absent 1.46 s after the avatar was put on
    // the glove and present at 1.76 s, so the delay lies between the two.
    w.Run(1.4f);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 0);
    w.Run(0.3f);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 1);
    EXPECT_TRUE(w.sm->isGamePause);
}

TEST_F(StageTest, LaterBossesPauseWithTheScreenAndTheLastOneWinsOnTheNextFrame) {
    w.Play();
    // Starting with one boss counted skips the first-boss case, which drops the glove and opens no
    // screen.
    w.sm->killedBossNum = 1;
    Enemy* boss = w.SpawnBoss();
    boss->Death();
    EXPECT_EQ(w.sm->GameState, EGameState::None);
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 1);
    EXPECT_TRUE(w.sm->isGamePause);
    EXPECT_TRUE(w.Spawned("Buff", "HungryGlove").empty());

    w.sm->GameState = EGameState::Playing;  // a card taken
    w.Frame();
    const int B = BossCount();
    w.sm->killedBossNum = B - 1;
    Enemy* last = w.SpawnBoss();
    last->Death();
    EXPECT_EQ(w.sm->StationInfo->text(), "第1关" + std::to_string(B) + "/" + std::to_string(B));
    // GameState is what has been asked for and OldGameState what the last frame acted on. Death
    // asks for Settle at once, and a frame has to pass before OldGameState follows and the win
    // screen is opened.
    EXPECT_EQ(w.sm->GameState, EGameState::Settle);
    w.Frame();
    EXPECT_EQ(w.sm->OldGameState, EGameState::Settle);
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/WinPanel"), 1);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 1) << "the last boss opens no three-choice screen";
}

TEST_F(StageTest, TheLastBossKilledBehindAModalScreenSettlesOnce) {
    for (const char* open : {"UIPanel/ReveivePanel", "UIPanel/TriadDropPanel"}) {
        w.LoadStage();
        w.shows.clear();
        w.Play();
        w.sm->killedBossNum = BossCount() - 1;
        Enemy* last = w.SpawnBoss();
        ASSERT_NE(last, nullptr);
        const std::string screen = open;
        // Each modal screen is opened by its own route: a loss one above the remaining health for
        // the revive screen, a direct call for the three-choice one.
        if (screen == "UIPanel/ReveivePanel") w.sm->RefreashHp(w.sm->playerRealHp + 1);
        else w.sm->OpenTriadDrop();
        w.Run(0.1f);
        ASSERT_EQ(w.Shown(screen), 1);
        ASSERT_TRUE(w.sm->isGamePause);
        // A weapon still firing behind the screen kills the last boss.
        last->Death();
        w.Run(0.1f);
        EXPECT_EQ(w.Shown("UIPanel/WinPanel"), 1) << open;
        EXPECT_FALSE(UIManager::Instance()->GetUIPanel(screen)->gameObject()->activeSelf()) << open;
        // Taking a card or reviving afterwards never restarts play behind the settlement.
        w.sm->GameState = EGameState::Playing;
        // Three requests come after the win: play, revive and lose. None may undo it: the win
        // screen stays at one showing and the game stays paused.
        w.sm->Reveive();
        w.sm->Lose();
        w.Run(0.2f);
        EXPECT_EQ(w.sm->GameState, EGameState::None) << open;
        EXPECT_TRUE(w.sm->isGamePause) << open;
        EXPECT_EQ(w.sm->settleState, ESettleState::Win);
        EXPECT_EQ(w.Shown("UIPanel/WinPanel"), 1) << open;
        EXPECT_EQ(w.Shown("UIPanel/LosePanel"), 0) << open;
    }
}

TEST_F(StageTest, AStageWhoseSequenceRunsOutWithBossesMissingIsLost) {
    w.Play();
    // Jumping to the last row leaves one spawn before the sequence is used up, with far too few
    // bosses counted to win. The loss waits until the monster still standing is gone.
    w.sm->indexForEnemyCreating = int(w.data().LevelHpConfigs.size()) - 1;
    Enemy* e = w.SpawnNext();  // the last row
    ASSERT_NE(e, nullptr);
    w.Run(0.1f);
    EXPECT_EQ(w.sm->settleState, ESettleState::None) << "something is still alive ahead";
    e->Death();
    w.Run(0.2f);
    EXPECT_EQ(w.sm->settleState, ESettleState::Lose);
    EXPECT_EQ(w.Shown("UIPanel/LosePanel"), 1);
}

TEST_F(StageTest, ARevivesSweepsTheEscortForwardAndKillsWhatItTouches) {
    w.Play();
    Enemy* e = w.SpawnNext();
    ASSERT_NE(e, nullptr);
    e->transform()->SetPosition({-1, 0, w.player->transform()->position().z + 4});  // the left lane, ahead
    w.sm->RefreashHp(w.sm->playerRealHp + 5);
    w.Frame();
    ASSERT_TRUE(w.sm->isGamePause);
    w.sm->Reveive();
    EXPECT_EQ(w.sm->totalDamage, 0);
    EXPECT_EQ(w.sm->playerRealHp, int(GetAttribute::GetHp()));
    platform::Transform* zushi = w.sm->zushiParent.Get();
    ASSERT_EQ(zushi->childCount(), 7);
    for (int i = 0; i < 7; ++i) {
        GameObject* copy = zushi->GetChild(i)->gameObject();
        EXPECT_EQ(copy->layer(), GameLayers::kZuShi);
        EXPECT_NE(copy->GetComponent<ZuShi>(), nullptr);
        EXPECT_NE(copy->GetComponent<platform::Collider>(), nullptr);
        // The seven copies stand side by side: the first at x = -1.226, the last at 6 * 0.405 -
        // 1.226 = 1.204, so the row spans both lanes.
        EXPECT_FLOAT_EQ(copy->transform()->localPosition().x, float(i) * 0.405f - 1.226f);
    }
    w.sm->GameState = EGameState::None;  // keep the avatar where it is, the escort still runs
    // At 0.75 s all seven are still active, at 3 s the monster has been swept away, and at 4 s the
    // copies are hidden again. The coins are read in between to show that the escort's kill pays.
    w.Run(0.75f);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(zushi->GetChild(i)->gameObject()->activeSelf()) << i;
    const int coins = w.sm->coinOutGame;
    w.Run(2.25f);
    EXPECT_FALSE(e->gameObject()->activeSelf()) << "the escort kills what it touches";
    EXPECT_GT(w.sm->coinOutGame, coins);
    w.Run(1.0f);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(zushi->GetChild(i)->gameObject()->activeSelf()) << i;
    EXPECT_EQ(w.sm->zushiCalledNum, 0);
    // A second revive reuses the seven copies from where they were made.
    w.sm->Reveive();
    // childCount still at 7 shows that nothing new was made, and z = 0 for the last copy shows
    // that it was put back to its start and has not set off yet after 0.75 s.
    w.Run(0.75f);
    EXPECT_EQ(zushi->childCount(), 7);
    EXPECT_FLOAT_EQ(zushi->GetChild(6)->localPosition().z, 0);
}

TEST_F(StageTest, DraggingSteersAndStopsAtTheTrackEdges) {
    w.Play();
    auto& input = w.engine().System<platform::Input>();
    const float z0 = w.player->transform()->position().z;
    input.PointerDown({500, 800});
    w.Frame();
    input.PointerMove({500 + 540, 800});  // half of 1080 pixels: 1.8 units, but the edge is at 1
    w.Frame();
    EXPECT_FLOAT_EQ(w.player->transform()->localPosition().x, 1);
    // A screen width is worth 3.6 units, so 270 pixels are 0.9. The way back starts from the edge
    // at 1 and ends at 0.1; the 0.8 units dragged past the edge are not remembered, or it would
    // stop at 0.9.
    input.PointerMove({500 + 540 - 270, 800});  // back a quarter: 0.9 units
    w.Frame();
    EXPECT_NEAR(w.player->transform()->localPosition().x, 0.1f, 1e-5);
    input.PointerMove({-5000, 800});
    w.Frame();
    EXPECT_FLOAT_EQ(w.player->transform()->localPosition().x, -1);
    input.PointerUp();
    w.Run(1.0f);
    const float z1 = w.player->transform()->position().z;
    EXPECT_GT(z1, z0);
    EXPECT_NEAR(w.sm->zushiParent->localPosition().z, w.player->transform()->localPosition().z - 0.5f, 1e-4);
    EXPECT_NEAR(w.player->camera->localPosition().z, w.player->transform()->localPosition().z - 3.39f, 1e-4);
    // Paused, the avatar stands.
    w.sm->GameState = EGameState::None;
    w.Frame();
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(w.player->transform()->position().z, z1 + 0);
}

TEST_F(StageTest, ClonesShowForThreeSecondsAndTheCooldownStopsWhilePaused) {
    w.profile().SetCopyNum(2);
    // InitCopy reads the charges from the profile, so it runs again after SetCopyNum; without it
    // the label and the button would show the number from setup.
    w.player->InitCopy();
    w.player->speed = 0;  // stands, so the monsters the stage spawns stay ahead
    EXPECT_EQ(w.player->copyNum->text(), "秘偶x2");
    w.Play();
    w.engine().System<platform::Input>().PressKey(platform::KeyCode::L);
    w.Run(0.04f);
    EXPECT_EQ(w.profile().CopyNum(), 1);
    platform::Transform* copies = w.player->CopyParent.Get();
    ASSERT_EQ(copies->childCount(), 4);
    EXPECT_TRUE(copies->gameObject()->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_NE(copies->GetChild(i)->gameObject()->GetComponent<PlayerCopy>(), nullptr);
    w.Frame();
    EXPECT_NE(copies->GetChild(0)->gameObject()->GetComponent<FlyingSwordManager>(), nullptr);
    // One press spends a charge, shows the clones and turns the label into a countdown from 30
    // during which the button refuses clicks.
    EXPECT_EQ(w.player->copyNum->text(), "30");
    EXPECT_FALSE(w.player->copyBtn->interactable());
    EXPECT_FALSE(w.player->copyBtn->Click());
    // Hidden and shown again by something else meanwhile: the 3 s still end it.
    copies->gameObject()->SetActive(false);
    w.Run(0.5f);
    copies->gameObject()->SetActive(true);
    // With the 0.5 s hidden and the frames before it, just over 3 s have passed since the key
    // press, so the clones are due to go.
    w.Run(2.5f);
    EXPECT_FALSE(copies->gameObject()->activeSelf());
    EXPECT_EQ(w.player->copyNum->text(), "28");
    w.sm->GameState = EGameState::None;
    w.Run(5.0f);
    EXPECT_EQ(w.player->copyNum->text(), "28") << "the count waits while paused";
    w.sm->GameState = EGameState::Playing;
    // The count takes up at 28 after the pause. 28.5 s bring it to 0, and the label and the button
    // return within the next second with the one charge that is left.
    w.Run(28.5f);
    EXPECT_EQ(w.player->copyNum->text(), "0");
    w.Run(1.0f);
    EXPECT_EQ(w.player->copyNum->text(), "秘偶x1");
    EXPECT_TRUE(w.player->copyBtn->interactable());
    ASSERT_TRUE(w.player->copyBtn->Click());
    EXPECT_EQ(w.profile().CopyNum(), 0);
    EXPECT_EQ(copies->childCount(), 4) << "the same four copies";
}

TEST_F(StageTest, WithNoChargesTheCloneButtonIsOff) {
    w.profile().SetCopyNum(0);
    w.player->InitCopy();
    EXPECT_FALSE(w.player->copyBtn->interactable());
    w.Play();
    // ShowCopy is called past the disabled button to show that it checks the charges itself: it
    // makes no clones and does not take the number below 0.
    w.player->ShowCopy();
    EXPECT_EQ(w.player->CopyParent->childCount(), 0);
    EXPECT_EQ(w.profile().CopyNum(), 0);
}

TEST_F(StageTest, TheGroundSegmentsLeapfrogAhead) {
    auto segments = GameObject::FindObjectsOfType<TrunkControl>();
    ASSERT_EQ(segments.size(), 2u);
    w.sm->GameState = EGameState::None;
    w.Frame();
    w.sm->GameState = EGameState::Playing;  // unpaused but the avatar is moved by hand
    w.Frame();
    // A segment moves once the avatar is more than about 25 units past it, and it jumps two
    // lengths, 2 * 39.97 = 79.94. The first goes at 25.2 from 0 to 79.94; the second, at 39.97,
    // goes when 65.1 puts the avatar 25.13 past it, and lands on 119.91.
    auto z = [&](int i) { return segments[size_t(i)]->transform()->position().z; };
    w.MoveAvatarTo({0, 0, 24.9f});
    w.Frame();
    EXPECT_FLOAT_EQ(z(0), 0);
    w.MoveAvatarTo({0, 0, 25.2f});
    w.Frame();
    EXPECT_FLOAT_EQ(z(0), 2 * 39.97f);
    EXPECT_FLOAT_EQ(z(1), 39.97f);
    w.MoveAvatarTo({0, 0, 65.1f});
    w.Frame();
    EXPECT_FLOAT_EQ(z(1), 3 * 39.97f);
    EXPECT_FLOAT_EQ(z(0), 2 * 39.97f);
}

// Models arrive while the engine runs, so the test waits for the count of six, for 2 s at the
// longest. One more frame passes before counting, to let a second attachment show up if there were
// one.
TEST_F(StageTest, WeaponsAreAttachedOnceWhenAllSixModelsArePooled) {
    // The shipped assets hold the weapons' own six models.
    ASSERT_TRUE(w.engine().RunUntil([&] { return w.sm->weaponLoadedNum == 6; }, 2.0f));
    EXPECT_TRUE(w.player->flyingSwordManager);
    EXPECT_TRUE(w.player->fireManager);
    w.Frame();
    EXPECT_EQ(w.player->gameObject()->GetComponents<FlyingSwordManager>().size(), 1u);
}

TEST(StageWeapons, TheSixthWeaponModelAttachesTheFiveWeaponsInOrderOnce) {
    testkit::StageOptions o;
    o.weaponModels = true;
    StageWorld w(o);
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    ASSERT_TRUE(w.engine().RunUntil([&] { return w.sm->weaponLoadedNum == 6; }, 2.0f));
    const auto& components = w.player->gameObject()->components();
    std::vector<std::string> order;
    for (const auto& c : components) {
        if (dynamic_cast<FlyingSwordManager*>(c.get())) order.push_back("sword");
        if (dynamic_cast<SymbolManager*>(c.get())) order.push_back("symbol");
        if (dynamic_cast<LightningManager*>(c.get())) order.push_back("lightning");
        if (dynamic_cast<OrbManager*>(c.get())) order.push_back("orb");
        if (dynamic_cast<FireManager*>(c.get())) order.push_back("fire");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"sword", "symbol", "lightning", "orb", "fire"}));
    // Both ways to attach are tried again, the event and the arrival of one more model. Neither
    // may add a second set of weapons.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_ADD_WEAPON_TO_PLAYER);
    w.sm->CreatBulletPoolFromAddressabls(platform::AssetCatalogue::Get().Load<platform::ModelAsset>("Fire"));
    EXPECT_EQ(w.player->gameObject()->GetComponents<FlyingSwordManager>().size(), 1u);
    EXPECT_TRUE(w.player->flyingSwordManager && w.player->symbolManager && w.player->lightningManager &&
                w.player->orbManager && w.player->fireManager);
}

TEST(StageProgress, ASecondStageOfTheRunStartsAtLevelOneAndGrantsItsLevelBuffs) {
    StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    w.profile().SetExpInGame(1000000);  // far more than the whole level table, left from stage 1
    w.profile().SetCurrentLevel(2);
    w.LoadStage();
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    EXPECT_EQ(w.sm->levelData, w.data().LevelDatas[1]);
    EXPECT_EQ(w.sm->ingamelv, 1);
    EXPECT_LT(w.profile().ExpInGame(), w.data().InGameLevels.back().exp);
    const auto& levels = w.data().InGameLevels;
    const size_t before = w.profile().BuffDic.size() + 0;
    std::map<int, double> buffs = w.profile().BuffDic;
    // Nothing is added, yet the level rises: the event itself prompts the check against the
    // experience already held.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GET_EXP_IN_GAME, Boxed(0.0));
    EXPECT_EQ(w.sm->ingamelv, 2) << "one level per event";
    EXPECT_NE(w.profile().BuffDic, buffs) << "the level's buff";
    (void)before;
    EXPECT_EQ(w.sm->tittle->text(), TextOf(levels[1].title));
}

TEST_F(StageTest, ExperienceRaisesOneLevelPerEventAndTheScreenOpensOnlyWithTheGlove) {
    w.Play();
    const auto& levels = w.data().InGameLevels;
    std::vector<std::string> sounds;
    int key = 0;
    EventDispatcher::Instance().AddEventListener(
        EventDefine::EVENT_PLAY_MUSIC,
        DataEventHandlerFunction(&key, [&](Corvane::EventArgs& a) { sounds.push_back(a.Data().ToString()); }));
    w.profile().SetExpInGame(0);
    auto give = [&](double n) { EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GET_EXP_IN_GAME, Boxed(n)); };
    // The amount covers levels 1 and 2 together, but one event pays for one level: levels[0].exp
    // is taken off and levels[1].exp is left, a full bar at level 2. The next event, with 0 added,
    // turns it into level 3.
    give(double(levels[0].exp + levels[1].exp));  // crosses two thresholds
    EXPECT_EQ(w.sm->ingamelv, 2);
    EXPECT_EQ(w.profile().ExpInGame(), levels[1].exp);
    EXPECT_EQ(w.sm->expPer->text(), "100%");
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Log, "升级，扣除经验+" + std::to_string(levels[0].exp)));
    give(0);
    EXPECT_EQ(w.sm->ingamelv, 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "upgrade"), 2);
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 0);
    give(double(levels[2].exp) / 2);
    EXPECT_EQ(w.sm->expPer->text(), std::to_string(int(float(levels[2].exp / 2) / float(levels[2].exp) * 100)) + "%");
    w.sm->isHungryGloveGeted = true;
    // The half from before and a full amount together pass the threshold again; with the glove
    // taken, the rise now stops play and asks for the screen.
    give(double(levels[2].exp));
    EXPECT_EQ(w.sm->ingamelv, 4);
    EXPECT_EQ(w.sm->GameState, EGameState::None);
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/TriadDropPanel"), 1);
}

TEST_F(StageTest, TheLastInStageLevelStaysWithAFullBar) {
    const auto& levels = w.data().InGameLevels;
    const int L = int(levels.size());
    w.sm->ingamelv = L;
    w.profile().SetExpInGame(0);
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GET_EXP_IN_GAME, Boxed(double(levels.back().exp)));
    EXPECT_EQ(w.sm->ingamelv, L);
    EXPECT_EQ(w.sm->expPer->text(), "100%");
    EXPECT_FLOAT_EQ(w.sm->_scrollbar->size(), 1);
    EXPECT_EQ(w.sm->tittleText->text(), TextOf(levels.back().title));
    // No row follows the last one, so even more experience must neither raise the level nor read
    // past the table.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GET_EXP_IN_GAME, Boxed(1.0));
    EXPECT_EQ(w.sm->ingamelv, L);
}

TEST_F(StageTest, HealthAtExactlyZeroPlaysOnAndAnyFurtherLossOpensTheReviveScreen) {
    w.Play();
    // Losing exactly what is left gives 0 and play goes on; the screen opens when the loss goes
    // beyond it. With 1 more the total is below zero, while the text stays at 0.
    w.sm->RefreashHp(w.sm->playerRealHp);
    EXPECT_EQ(w.sm->playerRealHp, 0);
    EXPECT_EQ(w.sm->hpText->text(), "0");
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/ReveivePanel"), 0);
    EXPECT_FALSE(w.sm->isGamePause);
    w.sm->RefreashHp(1);
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/ReveivePanel"), 1);
    EXPECT_TRUE(w.sm->isGamePause);
    EXPECT_EQ(w.sm->hpText->text(), "0");
}

TEST_F(StageTest, TheRankStripAsksAndFillsWhenAnswered) {
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Log, AppInterface::kNotConfiguredLog) ||
                w.rw.Logged(platform::LogType::Warning, AppInterface::kNotConfiguredLog));
    EXPECT_EQ(w.sm->_rankName->text(), StationManager::kRankUnavailable) << "offline the strip says so";
    EXPECT_EQ(w.sm->_rank->text(), "");
    gameRankData row{"前面的人", "http://x/head.png"};
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GAME_RANK_DATA, Boxed(row));
    EXPECT_EQ(w.sm->lastPlayerName, "前面的人");
    EXPECT_EQ(w.sm->_rank->text(), "第1关 1/21");
    auto texture = std::make_shared<platform::Texture>("head", 1, 1, std::vector<uint8_t>{1, 2, 3, 4});
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GAME_RANK_DATA_SPRITE, Boxed(texture));
    EXPECT_EQ(w.sm->_rankIcon->texture(), texture);
    // A boxed number reaches the same listener as a texture would. It must be ignored, leaving the
    // icon already shown.
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_GAME_RANK_DATA_SPRITE, Boxed(5));  // not a texture
    EXPECT_EQ(w.sm->_rankIcon->texture(), texture);
}

TEST_F(StageTest, TheBannerStylesByQualityAndRestartsForANewText) {
    Effect* banner = GameObject::FindObjectOfType<Effect>();
    ASSERT_NE(banner, nullptr);
    struct Case {
        int quality;
        float height;
        platform::Color color;
    };
    // Qualities 1 and 4 take the 120 high banner with colours of their own; 5 has the 140 high
    // one, and 9 shows that a value beyond it is drawn like 5.
    const Case cases[] = {{1, 120, {206 / 255.0f, 206 / 255.0f, 206 / 255.0f, 1}},
                          {4, 120, {252 / 255.0f, 209 / 255.0f, 158 / 255.0f, 1}},
                          {5, 140, {1, 231 / 255.0f, 100 / 255.0f, 1}},
                          {9, 140, {1, 231 / 255.0f, 100 / 255.0f, 1}}};
    for (const Case& c : cases) {
        banner->ShowEffectFun("x", c.quality);
        EXPECT_FLOAT_EQ(RectTransformSize(banner).y, c.height) << c.quality;
        EXPECT_EQ(banner->text->color(), c.color) << c.quality;
    }
    w.Run(0.8f);
    EXPECT_EQ(banner->transform()->localScale(), Vector3(1, 1, 1));
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_SHOW_EFFECT, Boxed(TextOf(w.data().BuffTables[0].text)));
    EXPECT_EQ(banner->text->text(), TextOf(w.data().BuffTables[0].text));
    // Counted from the first text, 2.0 s have gone by; counted from the second, 1.2 s. Full size
    // here and zero size at 1.7 s fit the second count.
    w.Run(1.2f);
    EXPECT_EQ(banner->transform()->localScale(), Vector3(1, 1, 1)) << "restarted: it would be shrinking by now";
    w.Run(0.5f);
    EXPECT_EQ(banner->transform()->localScale(), Vector3(0, 0, 0));
}

TEST(StageControls, WinLoseAndTheKeyAAreDevelopmentControls) {
    testkit::StageOptions o;
    o.devControls = false;
    StageWorld w(o);
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    EXPECT_FALSE(w.sm->winBtn->gameObject()->activeSelf());
    // The button must be hidden and must also refuse a click made from code. The key press is
    // followed by 0.1 s of frames so that a reaction would have had time to show.
    EXPECT_FALSE(w.sm->winBtn->Click());
    w.engine().System<platform::Input>().PressKey(platform::KeyCode::A);
    w.Run(0.1f);
    EXPECT_EQ(w.sm->OldGameState, EGameState::Waiting);
    EXPECT_TRUE(w.player->copyBtn->gameObject()->activeSelf()) << "the clone button is a player control";
}

TEST(StageData, BadRowsAreNamedAndTheStageGoesOn) {
    StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    // A level row with one monster: setup names the row.
    w.data().LevelDatas[0].monster.resize(1);
    w.LoadStage();
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Exception, "table \"level\" row id 1"));
    w.data().LevelDatas[0] = ReadJson::Instance()->LevelDatas[1];
    w.data().LevelDatas[0].id = 1;
    // A missing enemy id and a pair type without rows: logged, the tick goes on.
    w.LoadStage();
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    w.Play();
    // A regular row may draw either of the first two monsters, so both ids are removed and either
    // message is accepted.
    w.sm->enemyDics.erase(w.sm->levelData.monster[0]);
    w.sm->enemyDics.erase(w.sm->levelData.monster[1]);
    const int index = w.sm->indexForEnemyCreating;
    w.SpawnNext();
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Error, "has no id " + std::to_string(w.sm->levelData.monster[0])) ||
                w.rw.Logged(platform::LogType::Error, "has no id " + std::to_string(w.sm->levelData.monster[1])));
    // A row that could not be spawned is still used up; otherwise each later tick would fail on it
    // again.
    EXPECT_EQ(w.sm->indexForEnemyCreating, index + 1);
    w.data().EitherDrops.clear();
    w.sm->weight1 = 0;
    w.sm->CreatMonsters();
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Warning, "no drawable row"));
    w.data().MonsterDrops.clear();
    Enemy* e = nullptr;
    // Any idle copy will do to call CreatDrop on. The loop ends with the last one, and e stays
    // null when none is waiting in the pool.
    for (auto* go : platform::Pool::Find("Enemy")->subPools()[0]->despawned()) e = go->GetComponent<Enemy>();
    if (e) {
        e->CreatDrop();
        EXPECT_TRUE(w.Spawned("Buff", "MagicArray").empty());
    }
}

}  // namespace

namespace {

TEST_F(StageTest, SpawnTicksStopWhenPausedAndForGoodAtTheEndOfTheSequence) {
    w.Play();
    w.sm->GameState = EGameState::None;
    w.Frame();
    // The countdown is given a value the call would have to change if it ran, so an untouched -1
    // shows that the paused tick did nothing.
    w.sm->currentdown = -1;
    w.sm->CreatMonsters();  // paused: nothing, and the countdown stays as it was
    EXPECT_TRUE(w.Enemies().empty());
    EXPECT_TRUE(w.Spawned("Buff", "MagicArrayEitherDrop").empty());
    EXPECT_FLOAT_EQ(w.sm->currentdown, -1);
    w.sm->GameState = EGameState::Playing;
    w.Frame();  // the return to play spawns at once
    // The tick gives either one monster or one pair. A pair counts as two pickups, so halving
    // makes the sum 1 in both cases.
    EXPECT_EQ(w.Enemies().size() + w.Spawned("Buff", "MagicArrayEitherDrop").size() / 2, 1u);
    const int rows = int(w.data().LevelHpConfigs.size());
    w.sm->indexForEnemyCreating = rows;
    // Both branches of the tick are tried past the last row: 100 for a monster and 0 for a pair.
    // Neither may spawn.
    for (int weight : {100, 0}) {
        w.sm->weight1 = weight;
        const size_t enemies = w.Enemies().size(), pickups = w.Spawned("Buff", "MagicArrayEitherDrop").size();
        w.sm->CreatMonsters();
        EXPECT_EQ(w.Enemies().size(), enemies);
        EXPECT_EQ(w.Spawned("Buff", "MagicArrayEitherDrop").size(), pickups);
    }
}

TEST_F(StageTest, WithTheGloveAPairAlwaysOffersTwoDifferentTypes) {
    w.Play();
    w.sm->isHungryGloveGeted = true;
    w.sm->weight1 = 0;
    auto typeOf = [&](const MagicArray* m) {
        for (const auto& e : w.data().EitherDrops)
            if (e.id == m->_buffTable.id) return e.type;
        return 0;
    };
    std::set<int> seen;
    for (int i = 0; i < 30; ++i) {
        // The count before the tick marks where the new pair begins, because Spawned lists the
        // latest pickups last.
        const size_t before = w.Spawned("Buff", "MagicArrayEitherDrop").size();
        w.engine().Step(1);  // a new real time: a new pair identifier
        w.sm->CreatMonsters();
        auto all = w.Spawned("Buff", "MagicArrayEitherDrop");
        ASSERT_EQ(all.size(), before + 2);
        auto* a = all[before]->GetComponent<MagicArray>();
        auto* b = all[before + 1]->GetComponent<MagicArray>();
        EXPECT_NE(typeOf(a), typeOf(b));
        EXPECT_EQ(a->_eitherId, b->_eitherId);
        seen.insert(typeOf(a));
        seen.insert(typeOf(b));
    }
    // Without the glove just 1, 2 and 6 come up, so more than three types can only mean the wider
    // choice.
    EXPECT_GT(seen.size(), 3u) << "all six types are offered once the glove is taken";
    EXPECT_EQ(w.sm->indexForEnemyCreating, 0) << "pairs never advance the sequence";
}

}  // namespace

namespace {

TEST_F(StageTest, AResultThatComesRightAfterAnEmptySettleIsStillShown) {
    w.Play();
    w.sm->GameState = EGameState::Settle;  // no result yet
    w.Frame();
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Log, "结算状态为空"));
    // Both state fields are then forced to Settle, so the next frame sees no change of state. The
    // result has to be shown all the same; a stage that acted on changes alone would miss it.
    w.sm->Lose();  // in the frame the empty settle left Settle behind it
    w.sm->GameState = EGameState::Settle;
    w.sm->OldGameState = EGameState::Settle;
    w.Run(0.1f);
    EXPECT_EQ(w.Shown("UIPanel/LosePanel"), 1);
    EXPECT_TRUE(w.sm->isGamePause);
}

}  // namespace

namespace {

// A model that lacks the part the stage needs is reported by its key, and the stage goes on without it.
TEST(StageBrokenModelTest, AModelWithoutItsPartIsLoggedByKeyAndNotMadeUp) {
    // The key has to be known before the StageWorld under test is made, since it goes into its
    // options. A separate probe world reads the tables for it and is gone when the lambda returns.
    const std::string monsterKey = [] {
        testkit::ReadJsonWorld probe;
        probe.CreateReadJson();
        probe.RunUntilReady();
        const LevelData& row = ReadJson::Instance()->LevelDatas[0];
        for (const auto& e : ReadJson::Instance()->EnemieDatas)
            if (e.id == row.bossMonster[0]) return TextOf(e.show);
        return std::string();
    }();
    ASSERT_FALSE(monsterKey.empty());
    // Replaces one model by an empty object with the right key and no components of the game. key
    // is captured by value at both levels, because the builder runs after bare has returned.
    auto bare = [](std::string key) {
        testkit::StageOptions o;
        o.models = [key](platform::AssetCatalogue& cat) {
            cat.RegisterModel(key, [key] { return platform::GameObject::Create(key); });
        };
        return o;
    };
    {
        StageWorld w(bare(StageModelKeys::kHungryGlove));
        ASSERT_TRUE(w.loaded);
        w.Play();
        Enemy* boss = w.SpawnBoss();
        ASSERT_NE(boss, nullptr);
        boss->Death();
        EXPECT_TRUE(w.rw.Logged(platform::LogType::Error, "model \"HungryGlove\" has no corvane::HungryGlove component"))
            << w.rw.Problems();
        EXPECT_TRUE(w.Spawned("Buff", StageModelKeys::kHungryGlove).empty());
        EXPECT_EQ(w.sm->killedBossNum, 1) << "the boss still counts";
    }
    StageWorld w(bare(monsterKey));
    ASSERT_TRUE(w.loaded);
    w.Play();
    const int row = w.FirstBossRow();
    // The spawn fails, but it must leave the stage in order: the copy is back in its pool, the row
    // is used up and no exception was logged.
    EXPECT_EQ(w.SpawnBoss(), nullptr);
    EXPECT_TRUE(w.rw.Logged(platform::LogType::Error, "model \"" + monsterKey + "\" has no corvane::Enemy component"))
        << w.rw.Problems();
    EXPECT_TRUE(w.Spawned("Enemy", monsterKey.c_str()).empty()) << "the broken copy went back to its pool";
    EXPECT_EQ(w.sm->indexForEnemyCreating, row + 1) << "the row is spent";
    EXPECT_FALSE(w.rw.Logged(platform::LogType::Exception, "")) << w.rw.Problems();
}

}  // namespace

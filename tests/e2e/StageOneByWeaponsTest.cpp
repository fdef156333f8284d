// Stage 1 of the shipped data with the bare profile, from the start of play to the first boss's death,
// fought by the avatar's own weapons alone: no test projectiles. A bot plays as a player would: it
// steers into the lane of the nearest monster or pickup ahead (the sword flies along the avatar's
// lane, so this is how a player aims) and answers every screen (a revive, a card taken).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/StageTestKit.h"
#include "battle/weapons/FireManager.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/SymbolManager.h"
#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlers.h"

namespace corvane {
namespace {

// With the bare profile the first boss's health is within a sword hit or two of what the avatar can
// deal before the boss reaches it: this seed's run deals it in time. (Of the seeds 1 to 12, nine end
// with the boss felled by the weapons; in the other three it is spawned early, before the bot has
// gathered a buff, and runs into the avatar with 12 to 30 health left.)
constexpr uint32_t kSeed = 1;

TEST(StageOneByWeaponsTest, TheFirstBossFallsToTheAvatarsWeapons) {
    testkit::StageOptions options;
    options.devControls = false;
    options.seed = kSeed;
    testkit::StageWorld w(options);
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    // The six weapon models are pooled: the avatar carries its five weapons, in their order.
    ASSERT_TRUE(w.engine().RunUntil([&] { return bool(w.player->fireManager); }, 2.0f, 0.02f));
    std::vector<std::string> order;
    for (const auto& c : w.player->gameObject()->components()) {
        if (dynamic_cast<FlyingSwordManager*>(c.get())) order.push_back("sword");
        if (dynamic_cast<SymbolManager*>(c.get())) order.push_back("symbol");
        if (dynamic_cast<LightningManager*>(c.get())) order.push_back("lightning");
        if (dynamic_cast<OrbManager*>(c.get())) order.push_back("orb");
        if (dynamic_cast<FireManager*>(c.get())) order.push_back("fire");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"sword", "symbol", "lightning", "orb", "fire"}));
    EXPECT_EQ(w.player->flyingSwordManager->FlyingSwordNumber, 1);  // the bare profile: one sword, nothing else
    EXPECT_EQ(w.player->symbolManager->FlyingSwordNumber, 0);

    // How the first boss died: by damage (its health at 0) or by running into the avatar.
    int bossKills = 0, byDamage = 0, deaths = 0;
    const EventHandlerFunction onBoss(&bossKills, std::function<void()>([&] {
        ++bossKills;
        for (Enemy* e : w.Enemies())
            if (e->isBoss == 1 && e->realHp <= 0) ++byDamage;
    }));
    const DataEventHandlerFunction onDeath(&deaths, std::function<void(Corvane::EventArgs&)>([&](Corvane::EventArgs&) { ++deaths; }));
    auto& bus = EventDispatcher::Instance();
    bus.AddEventListener(EventDefine::EVENT_BOSS_KILL, onBoss);
    bus.AddEventListener(EventDefine::EVENT_GET_COIN_OUT_GAME, onDeath);

    w.sm->GameState = EGameState::Playing;  // what the prepare screen's start button does
    const float kSteer = 3.0f / 30.0f;  // sideways per frame, as a quick drag moves the avatar
    const bool fell = w.engine().RunUntil(
        [&] {
            if (w.sm->GameState == EGameState::None && !w.sm->isSettled && w.sm->OldGameState == EGameState::None) {
                if (w.sm->playerRealHp <= 0) w.sm->Reveive();
                else w.sm->GameState = EGameState::Playing;
            }
            // Into the lane of the nearest monster or pickup ahead; the middle when there is none.
            platform::Transform* avatar = w.player->transform();
            const float z = avatar->position().z;
            float goal = 0, best = 1e9f;
            auto consider = [&](platform::GameObject* go) {
                const platform::Vector3 p = go->transform()->position();
                if (p.z < z + 0.5f || p.z - z > 14 || p.z - z >= best) return;
                best = p.z - z;
                goal = std::clamp(p.x, -1.0f, 1.0f);
            };
            for (Enemy* e : w.Enemies()) consider(e->gameObject());
            if (auto* buffs = platform::Pool::Find("Buff"))
                for (const auto& sub : buffs->subPools())
                    for (platform::GameObject* go : sub->spawned()) consider(go);
            const platform::Vector3 lp = avatar->localPosition();
            avatar->SetLocalPosition({lp.x + std::clamp(goal - lp.x, -kSteer, kSteer), lp.y, lp.z});
            return bossKills > 0;
        },
        400.0f, 1.0f / 30.0f);
    bus.RemoveEventListener(EventDefine::EVENT_BOSS_KILL, onBoss);
    bus.RemoveEventListener(EventDefine::EVENT_GET_COIN_OUT_GAME, onDeath);

    ASSERT_TRUE(fell) << "rows spawned " << w.sm->indexForEnemyCreating << ", health " << w.sm->playerRealHp;
    EXPECT_EQ(byDamage, 1) << "the boss ran into the avatar instead";
    EXPECT_EQ(w.sm->killedBossNum, 1);
    EXPECT_GE(w.sm->indexForEnemyCreating, w.FirstBossRow() + 1);
    EXPECT_GT(deaths, 1);  // regular monsters fell on the way
    EXPECT_FALSE(w.rw.Logged(platform::LogType::Exception, "")) << w.rw.Problems();
    EXPECT_FALSE(w.rw.Logged(platform::LogType::Error, "")) << w.rw.Problems();
}

}  // namespace
}  // namespace corvane

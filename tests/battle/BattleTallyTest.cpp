// The per-family damage tally: each projectile class counts for its family, other projectiles for none.
#include <gtest/gtest.h>

#include "battle/BattleTally.h"
#include "battle/weapons/Fire.h"
#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/Lightning.h"
#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/Symbol.h"
#include "core/TestWorld.h"
#include "platform/GameObject.h"

using namespace corvane;

namespace {

template <class B>
B* Make() {
    auto* go = platform::GameObject::Create("Projectile");
    go->SetActive(false);  // no frame hooks: only its class matters here
    return go->AddComponent<B>();
}

TEST(BattleTally, EachProjectileCountsForItsFamily) {
    testkit::TestWorld world;
    BattleTally tally;
    tally.AddDamage(*Make<FlyingSword>(), 10);
    tally.AddDamage(*Make<SwortBullet>(), 5);
    tally.AddDamage(*Make<Symbol>(), 7);
    tally.AddDamage(*Make<Lightning>(), 3);
    tally.AddDamage(*Make<Fire>(), 2);
    tally.AddDamage(*Make<OrbBullet>(), 1);
    tally.AddDamage(*Make<Bullet>(), 100);      // no family
    tally.AddDamage(*Make<FlyingSword>(), 0);   // a hit that took nothing
    tally.AddDamage(*Make<FlyingSword>(), -4);  // never subtracts
    EXPECT_EQ(tally.damage(BattleTally::kSword), 15);
    EXPECT_EQ(tally.damage(BattleTally::kFruity), 7);
    EXPECT_EQ(tally.damage(BattleTally::kLight), 3);
    EXPECT_EQ(tally.damage(BattleTally::kFire), 2);
    EXPECT_EQ(tally.damage(BattleTally::kOrb), 1);
    EXPECT_EQ(tally.damage(-1), 0);
    EXPECT_EQ(tally.totalDamage(), 28);
    tally.AddKill();
    tally.AddKill();
    EXPECT_EQ(tally.kills(), 2);
}

}  // namespace

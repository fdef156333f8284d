// The orb family: the ring laid out afresh when it grows, trimmed from its end at the next SetData when
// it shrinks, turning -0.5 degrees a step about the player (and staying around a walking player), the
// shots, and the pause, under which a short ring is still filled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/weapons/Orb.h"
#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/OrbManager.h"
#include "battle/weapons/WeaponTestKit.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;
using testkit::ExpectNear;

class OrbTest : public testkit::WeaponWorld {
public:
    OrbManager* Arm(int orbs) {
        Buff("orbNum", orbs);
        auto* m = player->AddComponent<OrbManager>();
        Play();
        return m;
    }
    // The carrier's angle about the player, in degrees [0, 360).
    float AngleOf(const Orb* o) const {
        const Vector3 d = o->transform()->position() - player->transform()->position();
        float a = std::atan2(d.z, d.x) * platform::kRad2Deg;
        return a < 0 ? a + 360 : a;
    }
    float RadiusOf(const Orb* o) const {
        const Vector3 d = o->transform()->position() - player->transform()->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(OrbTest, AGrowingRingIsLaidOutAfreshFromAngleZero) {
    player->transform()->SetPosition({0.3f, 0, 2});
    OrbManager* m = Arm(2);
    Pause(true);  // a paused ring does not turn, but is still filled
    Step();
    ASSERT_EQ(m->Orbs.size(), 2u);
    Buff("orbNum", 1);
    Step();
    ASSERT_EQ(m->Orbs.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Orb* o = m->Orbs[size_t(k)].Get();
        EXPECT_EQ(o->indexNumber, k);
        const float theta = 360.0f / 3 * float(k) * 3.14f / 180;
        ExpectNear(o->transform()->position(), {0.3f + std::cos(theta) * 0.7f, 1.5f, 2 + std::sin(theta) * 0.7f}, 1e-5f);
        EXPECT_EQ(o->OrbNumber, 3);
        EXPECT_EQ(o->LaunchSpeed, m->LaunchSpeed);
        EXPECT_EQ(o->OrbDistance, m->OrbDistance);
    }
    Step(50);
    EXPECT_EQ(Spawned("OrbBullet"), 0);  // no shots while paused
    EXPECT_NEAR(AngleOf(m->Orbs[1].Get()), 120 * 3.14f / 3.14159265f, 0.01f);  // nor turns
}

TEST_F(OrbTest, AShrinkingRingLosesItsLastCarriersAtTheNextShotNotAtOnce) {
    OrbManager* m = Arm(3);
    Step();
    ASSERT_EQ(m->Orbs.size(), 3u);
    const Orb* first = m->Orbs[0].Get();
    GameObject* second = m->Orbs[1]->gameObject();
    GameObject* third = m->Orbs[2]->gameObject();
    profile->ClearBuff();
    Buff("orbNum", 1);
    Step();
    EXPECT_EQ(m->OrbNumber, 1);
    EXPECT_EQ(m->Orbs.size(), 3u);  // not yet
    ASSERT_TRUE(w.engine().RunUntil([&] { return Spawned("OrbBullet") > 0; }, 3, 0.02f));
    ASSERT_EQ(m->Orbs.size(), 1u);
    EXPECT_EQ(m->Orbs[0].Get(), first);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(third->activeSelf());
    const float before = AngleOf(first);
    Step();
    EXPECT_NEAR(RadiusOf(first), 0.7f, 1e-4f);  // the survivor keeps its place on the ring and turns on
    EXPECT_NEAR(before - AngleOf(first), -0.5f, 1e-3f);
}

TEST_F(OrbTest, TheRingTurnsAboutAWalkingPlayer) {
    OrbManager* m = Arm(4);
    Step();
    ASSERT_EQ(m->Orbs.size(), 4u);
    float last = AngleOf(m->Orbs[0].Get());
    for (int i = 0; i < 300; ++i) {
        player->transform()->Translate({0, 0, 0.08f});  // 4 units per second forward, and a little aside
        if (i % 50 == 0) player->transform()->SetPosition({std::sin(float(i)) * 0.9f, 0, player->transform()->position().z});
        Step();
        for (const auto& o : m->Orbs) {
            ASSERT_NEAR(RadiusOf(o.Get()), 0.7f, 1e-3f) << "step " << i;
            ASSERT_NEAR(o->transform()->position().y, 1.5f, 1e-4f);
        }
        float now = AngleOf(m->Orbs[0].Get());
        float turned = now - last;
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        // -0.5 degrees about the vertical: seen with x right and z forward that is a counter-clockwise turn
        ASSERT_NEAR(turned, 0.5f, 1e-2f) << "step " << i;
        last = now;
    }
}

TEST_F(OrbTest, TheRingAlsoStaysAroundThePlayerWhenTheOrbPoolTravelsWithIt) {
    // The other arrangement of the scene: the orb pool's container is a child of the walking player.
    GameObject* world = GameObject::Create("Track");
    world->transform()->SetPosition({0, 0, 0});
    player->transform()->SetParent(world->transform(), false);
    station->ObrEnemyPool->transform()->SetParent(player->transform(), false);
    OrbManager* m = Arm(3);
    Step();
    ASSERT_EQ(m->Orbs.size(), 3u);
    for (int i = 0; i < 200; ++i) {
        player->transform()->Translate({0, 0, 0.08f});
        Step();
        for (const auto& o : m->Orbs) {
            ASSERT_NEAR(RadiusOf(o.Get()), 0.7f, 1e-3f) << "step " << i;
            ASSERT_NEAR(o->transform()->position().y, 1.5f, 1e-4f);
        }
    }
    EXPECT_GT(player->transform()->position().z, 15);
}

TEST_F(OrbTest, EachCarrierShootsForwardAndAShotHitsOneMonsterAtMost) {
    OrbManager* m = Arm(1);
    Step();
    const Orb* carrier = m->Orbs.at(0).Get();
    GameObject* a = Monster({carrier->transform()->position().x, 0, 5});
    GameObject* b = Monster({carrier->transform()->position().x, 0, 7});
    ASSERT_TRUE(w.engine().RunUntil([&] { return Spawned("OrbBullet") > 0; }, 3, 0.02f));
    GameObject* shot = Sub(station->BulletPool.Get(), "OrbBullet")->spawned()[0];
    const Vector3 from = carrier->transform()->position();
    EXPECT_LT(shot->transform()->localScale().x, 0.2f);  // it pops out from nothing
    Step(11);
    EXPECT_NEAR(shot->transform()->localScale().x, 1, 1e-4f);
    ASSERT_TRUE(w.engine().RunUntil([&] { return !Probe(a)->hits.empty(); }, 5, 0.02f));
    EXPECT_EQ(Probe(a)->hits, std::vector<int>{int(m->Launchdamage)});
    EXPECT_FALSE(shot->activeSelf());  // back in the pool at its first monster
    EXPECT_TRUE(Probe(b)->hits.empty());
    EXPECT_EQ(NumbersShown(), 1);
    EXPECT_LT(from.z, 1);
}

TEST_F(OrbTest, AShotWithoutAMonsterFliesItsDistanceAndGoesBack) {
    OrbManager* m = Arm(1);
    Step();
    ASSERT_TRUE(w.engine().RunUntil([&] { return Spawned("OrbBullet") > 0; }, 3, 0.02f));
    GameObject* shot = Sub(station->BulletPool.Get(), "OrbBullet")->spawned()[0];
    const Vector3 start = shot->transform()->position();
    ASSERT_TRUE(w.engine().RunUntil([&] { return !shot->activeSelf(); }, 20, 0.02f));
    ExpectNear(shot->transform()->position(), {start.x, 1, start.z + m->OrbDistance}, 1e-4f);
    EXPECT_EQ(NumbersShown(), 0);
}

TEST_F(OrbTest, ACountOfZeroMakesNoRing) {
    OrbManager* m = Arm(0);
    Step(100);
    EXPECT_TRUE(m->Orbs.empty());
    m->Dis();  // nothing to remove
    m->UpdataOrb(1);
    EXPECT_TRUE(m->Orbs.empty());
    EXPECT_EQ(Sub(station->ObrEnemyPool.Get(), "Orb")->spawnedCount(), 0);
}

}  // namespace
}  // namespace corvane

// The fire family: the centre line one unit behind the player, one fire every half second with
// overlapping waves, and fire that pierces every monster in its line, each number floating beside
// its monster.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "battle/weapons/Fire.h"
#include "battle/weapons/FireManager.h"
#include "battle/weapons/WeaponTestKit.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;

class FireTest : public testkit::WeaponWorld {
public:
    FireManager* Arm(int fires, double cdBase = 10) {  // base 10: a LaunchSpeed of 1100, a 1.5 s interval
        Base("fireCD", cdBase);
        Base("fireRange", 1);  // a run of 1300 / 75 units, past the farthest monster these tests place
        Buff("fireNum", fires);
        auto* m = player->AddComponent<FireManager>();
        Play();
        return m;
    }
    // Fires that have started their run since the last call (they stand at height 1), with the time.
    std::vector<GameObject*> NewlyRunning() {
        std::vector<GameObject*> out;
        for (GameObject* go : Sub(station->BulletPool.Get(), "Fire")->spawned()) {
            const auto key = std::make_pair(go, go->GetComponent<Fire>()->uses());
            if (go->transform()->position().y > 0.5f && seen_.insert(key).second) out.push_back(go);
        }
        return out;
    }

private:
    std::set<std::pair<GameObject*, uint32_t>> seen_;
};

TEST_F(FireTest, FireRunsDownTheCentreLineFromOneUnitBehindThePlayer) {
    player->transform()->SetPosition({0.8f, 0, 5});
    FireManager* m = Arm(1);
    m->time = 100;
    Step();
    ASSERT_EQ(Spawned("Fire"), 1);
    GameObject* fire = Sub(station->BulletPool.Get(), "Fire")->spawned()[0];
    testkit::ExpectNear(fire->transform()->position(), {0, 0, 0});  // waits at the pool's origin
    player->transform()->SetPosition({-0.5f, 0, 6});  // where the player goes meanwhile does not count
    w.engine().RunFor(0.5f, 0.02f);
    testkit::ExpectNear(fire->transform()->position(), {0, 1, 4}, 1e-4f);
    EXPECT_NEAR(platform::Quaternion::Angle(fire->transform()->rotation(), platform::Quaternion::Euler(90, 0, 0)), 0, 0.01f);
    Step(20);
    EXPECT_NEAR(fire->transform()->position().x, 0, 1e-5f);
    EXPECT_NEAR(fire->transform()->position().y, 1, 1e-5f);
    EXPECT_NEAR(fire->transform()->position().z, 4 + m->FlyingSwordSpeed * 0.4f, 0.01f);
    ASSERT_TRUE(w.engine().RunUntil([&] { return !fire->activeSelf(); }, 10, 0.02f));
    EXPECT_NEAR(fire->transform()->position().z, 4 + m->FlyingSwordDistance, 1e-4f);
}

TEST_F(FireTest, FiresLeaveHalfASecondApartAndWavesOverlap) {
    FireManager* m = Arm(4);
    ASSERT_NEAR(m->LaunchInterval(), 1.5f, 1e-5f);
    m->time = 100;
    Step();
    const double start = w.engine().time();
    std::vector<double> placed;
    w.engine().RunUntil(
        [&] {
            for (GameObject* f : NewlyRunning()) {
                (void)f;
                placed.push_back(w.engine().time() - start);
            }
            return placed.size() >= 6;
        },
        5, 0.02f);
    ASSERT_GE(placed.size(), 6u);
    // The first wave at 0.5, 1.0, 1.5, 2.0; the second (launched at about 1.5 s) from about 2.0.
    const std::vector<double> want = {0.5, 1.0, 1.5, 2.0, 2.0, 2.5};
    std::sort(placed.begin(), placed.end());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(placed[i], want[i], 0.05) << i;
}

TEST_F(FireTest, OneFirePiercesEveryMonsterInItsLine) {
    std::vector<GameObject*> line;
    for (float z : {4.0f, 6.0f, 8.0f, 11.0f}) line.push_back(Monster({z == 6.0f ? 0.9f : 0.0f, 0, z}));
    GameObject* aside = Monster({3, 0, 6});  // off the track's width: untouched
    FireManager* m = Arm(1);
    m->time = 100;
    Step();
    m->SetEnabled(false);  // one wave only (its routine runs on)
    int shown = 0;
    w.engine().RunUntil(
        [&] {
            while (NumbersShown() > shown) {
                GameObject* number = station->BulletDamagePool->GetSubPool(BulletDamage::kItemName)->spawned().back();
                const Vector3 p = number->transform()->localPosition();
                // Its monster: the one whose z the number sits 1 to 2 before.
                const GameObject* owner = nullptr;
                for (GameObject* e : line)
                    if (p.z <= e->transform()->position().z - 1 + 1e-4f && p.z >= e->transform()->position().z - 2 - 1e-4f)
                        owner = e;
                EXPECT_TRUE(owner) << p.z;
                if (owner) {
                    EXPECT_NEAR(p.x, owner->transform()->position().x, 1e-5f);
                    EXPECT_GE(p.y, 0.7f - 1e-5f);
                    EXPECT_LE(p.y, 1.0f + 1e-5f);
                }
                ++shown;
            }
            return Spawned("Fire") == 0;
        },
        10, 0.02f);
    for (GameObject* e : line) EXPECT_EQ(Probe(e)->hits, std::vector<int>{int(m->Launchdamage)});
    EXPECT_TRUE(Probe(aside)->hits.empty());
    EXPECT_EQ(shown, 4);
}

TEST_F(FireTest, ACountOfZeroLaunchesNothing) {
    FireManager* m = Arm(0);
    m->time = 100;
    Step(60);
    EXPECT_EQ(Spawned("Fire"), 0);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST_F(FireTest, AFireTakenBackDuringItsWaitIsLeftAloneByTheWave) {
    platform::Pool* pool = MakePool("Bullet", {"Fire"}, 1);
    station->BulletPool = pool;
    FireManager* m = Arm(1);
    m->time = 100;
    Step();
    m->SetEnabled(false);
    GameObject* fire = pool->GetSubPool("Fire")->spawned().at(0);
    pool->Despawn(fire);
    Fire* other = pool->Spawn("Fire")->gameObject()->GetComponent<Fire>();  // someone else's use of it
    ASSERT_EQ(other->gameObject(), fire);
    other->transform()->SetPosition({5, 0, 5});
    w.engine().RunFor(0.6f, 0.02f);  // the wave's half second is over
    testkit::ExpectNear(fire->transform()->position(), {5, 0, 5});
    EXPECT_TRUE(pool->IsSpawned(fire));
}

}  // namespace
}  // namespace corvane

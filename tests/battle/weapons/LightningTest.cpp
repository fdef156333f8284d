// The lightning family: the 140-ray fan from the middle outward (the side toward the stage's centre
// first), cast on the "Enemy" layer only; charging hidden bolts, striking one point one bolt after
// another, every monster the bolt touches taking its damage, the isAtk rules, and the pause.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/weapons/Lightning.h"
#include "battle/weapons/LightningManager.h"
#include "battle/weapons/WeaponTestKit.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;
using testkit::ExpectNear;

class LightningTest : public testkit::WeaponWorld {
public:
    void SetUp() override {
        WeaponWorld::SetUp();
        Base("lightCD", 1);  // a 0.75 s charge interval
    }
    LightningManager* Arm(int bolts) {
        Buff("lightNum", bolts);
        auto* m = player->AddComponent<LightningManager>();
        Play();
        return m;
    }
    // Runs until the cycle is charged.
    void Charge(LightningManager* m) {
        ASSERT_TRUE(w.engine().RunUntil([m] { return !m->lightnings.empty(); }, 3, 0.02f));
    }
    static Vector3 AtAngle(float deg, float dist, Vector3 from = {}) {
        return {from.x + std::sin(deg * platform::kDeg2Rad) * dist, 0, from.z + std::cos(deg * platform::kDeg2Rad) * dist};
    }
    // The x of the point the bolts struck: the bolt stands at (pos.x, 0.5, pos.z - 0.5).
    static bool StruckAt(const Lightning* bolt, const Vector3& monster) {
        const Vector3 p = bolt->transform()->position();
        return std::fabs(p.x - monster.x) < 1e-4f && std::fabs(p.y - 0.5f) < 1e-5f && std::fabs(p.z - (monster.z - 0.5f)) < 1e-4f;
    }
};

TEST_F(LightningTest, TheFanTestsTheNearestAngleFirstAndSeesThroughOtherLayers) {
    LightningManager* m = Arm(1);
    Charge(m);
    ASSERT_GT(m->LightningDistance, 10);
    const Vector3 nearAngle = AtAngle(20, 8);
    const Vector3 wideAngle = AtAngle(-40, 6);
    GameObject* a = Monster(nearAngle);
    GameObject* b = Monster(wideAngle);
    GameObject* wall = GameObject::Create("Wall");  // on the default layer: the rays pass through it
    wall->transform()->SetPosition({0, 0.5f, 3});
    wall->AddComponent<platform::BoxCollider>(Vector3{20, 3, 0.5f});
    Lightning* bolt = m->lightnings[0].Get();
    Step();
    EXPECT_TRUE(m->isAtk);
    ASSERT_TRUE(w.engine().RunUntil([bolt] { return bolt->gameObject()->activeSelf(); }, 3, 0.02f));
    EXPECT_TRUE(StruckAt(bolt, nearAngle));
    Step(3);
    EXPECT_EQ(Probe(a)->hits.size(), 1u);
    EXPECT_TRUE(Probe(b)->hits.empty());
}

TEST_F(LightningTest, TheSideTowardTheMiddleIsTestedFirst) {
    for (float playerX : {0.0f, 0.6f, -0.4f}) {
        SCOPED_TRACE(playerX);
        player = GameObject::Create("Player");
        player->transform()->SetPosition({playerX, 0, 0});
        profile->ClearBuff();
        LightningManager* m = Arm(1);
        Charge(m);
        const Vector3 left = AtAngle(-25, 8, {playerX, 0, 0}), right = AtAngle(25, 8, {playerX, 0, 0});
        GameObject* l = Monster(left);
        GameObject* r = Monster(right);
        Lightning* bolt = m->lightnings[0].Get();
        ASSERT_TRUE(w.engine().RunUntil([bolt] { return bolt->gameObject()->activeSelf(); }, 3, 0.02f));
        EXPECT_TRUE(StruckAt(bolt, playerX >= 0 ? left : right));
        GameObject::Destroy(player);
        GameObject::Destroy(l);
        GameObject::Destroy(r);
        Step(40);
    }
}

TEST_F(LightningTest, AMonsterStraightAheadIsFoundOnlyIfASlantedRayTouchesIt) {
    LightningManager* m = Arm(1);
    Charge(m);
    GameObject* thin = Monster({0, 0, 9}, {0.1f, 2, 0.5f});  // the 1.29 degree rays pass beside it
    Step(5);
    EXPECT_FALSE(m->isAtk);
    EXPECT_TRUE(Probe(thin)->hits.empty());
    GameObject::Destroy(thin);
    Monster({0, 0, 9}, {1, 2, 1});  // wide enough for the first slanted rays
    Step();
    EXPECT_TRUE(m->isAtk);
}

TEST_F(LightningTest, ChargedBoltsStrikeThePointFoundOneAfterAnotherEvenIfTheMonsterLeaves) {
    LightningManager* m = Arm(3);
    Charge(m);
    ASSERT_EQ(m->lightnings.size(), 3u);
    const float d = m->LightningSpeed;
    ASSERT_NEAR(d, 1.0f, 1e-5f);
    for (const auto& bolt : m->lightnings) EXPECT_FALSE(bolt->gameObject()->activeSelf());  // charged: hidden
    const std::vector<Lightning*> bolts = {m->lightnings[0].Get(), m->lightnings[1].Get(), m->lightnings[2].Get()};
    const Vector3 spot = AtAngle(10, 7);
    GameObject* monster = Monster(spot);
    Step();
    ASSERT_TRUE(m->isAtk);
    const double seen = w.engine().time();
    Step(5);
    monster->transform()->SetPosition({0, 0, 40});  // it walks away; the bolts still strike where it was
    std::vector<double> struck(3, -1);
    w.engine().RunUntil(
        [&] {
            for (int i = 0; i < 3; ++i)
                if (struck[i] < 0 && bolts[i]->gameObject()->activeSelf()) {
                    struck[i] = w.engine().time() - seen;
                    EXPECT_TRUE(StruckAt(bolts[i], spot)) << i;
                }
            return struck[0] >= 0;
        },
        5, 0.02f);
    // The last charged strikes first.
    EXPECT_NEAR(struck[2], d, 0.03);
    EXPECT_NEAR(struck[1], 2 * d, 0.03);
    EXPECT_NEAR(struck[0], 3 * d, 0.03);
    EXPECT_TRUE(Probe(monster)->hits.empty());
    Step(30);
    EXPECT_TRUE(m->lightnings.empty());
    EXPECT_EQ(Spawned("Lightning"), 0);
    EXPECT_TRUE(m->isAtk);  // stays set until the next charge
}

TEST_F(LightningTest, ABoltHurtsEveryMonsterItTouchesOnceAndFlashes) {
    LightningManager* m = Arm(1);
    Charge(m);
    Lightning* bolt = m->lightnings[0].Get();
    ASSERT_TRUE(bolt->armatureComponent);
    const Vector3 pictureScale = bolt->armatureComponent->localScale();
    const Vector3 spot = AtAngle(12, 7);
    GameObject* a = Monster(spot);
    GameObject* b = Monster({spot.x + 0.8f, 0, spot.z});
    ASSERT_TRUE(w.engine().RunUntil([bolt] { return bolt->gameObject()->activeSelf(); }, 3, 0.02f));
    EXPECT_NE(bolt->armatureComponent->localScale(), pictureScale);  // the flash has begun
    Step(3);
    EXPECT_EQ(Probe(a)->hits, std::vector<int>{int(m->Launchdamage)});
    EXPECT_EQ(Probe(b)->hits, std::vector<int>{int(m->Launchdamage)});
    EXPECT_EQ(NumbersShown(), 2);
    Step(30);  // the bolt lives 0.5 s
    EXPECT_FALSE(bolt->gameObject()->activeSelf());
    EXPECT_EQ(Probe(a)->hits.size(), 1u);
    EXPECT_EQ(bolt->armatureComponent->localScale(), pictureScale);
    EXPECT_TRUE(m->lightnings.empty());
}

TEST_F(LightningTest, AfterADischargeTheSearchWaitsForTheNextCharge) {
    LightningManager* m = Arm(1);
    Charge(m);
    GameObject* first = Monster(AtAngle(10, 7));
    Step(80);  // seen, struck, gone
    ASSERT_EQ(Probe(first)->hits.size(), 1u);
    ASSERT_TRUE(m->lightnings.empty());
    EXPECT_TRUE(m->isAtk);
    Charge(m);  // the charge clears isAtk, and the same step's search finds the monster again
    Step(80);
    EXPECT_EQ(Probe(first)->hits.size(), 2u);  // the second cycle found it again
}

TEST_F(LightningTest, PausedTheCooldownStandsButAChargedCycleStillDischarges) {
    LightningManager* m = Arm(1);
    Charge(m);
    Pause(true);
    GameObject* monster = Monster(AtAngle(10, 7));
    Step(80);
    EXPECT_EQ(Probe(monster)->hits.size(), 1u);  // the search runs while paused
    ASSERT_TRUE(m->lightnings.empty());
    const float held = m->time;
    Step(100);
    EXPECT_EQ(m->time, held);
    EXPECT_TRUE(m->lightnings.empty());
}

TEST_F(LightningTest, ASearchWithNothingChargedHasNoEffect) {
    LightningManager* m = Arm(0);
    GameObject* monster = Monster(AtAngle(10, 7));
    Step(100);
    EXPECT_FALSE(m->isAtk);
    EXPECT_TRUE(m->lightnings.empty());
    EXPECT_TRUE(Probe(monster)->hits.empty());
}

}  // namespace
}  // namespace corvane

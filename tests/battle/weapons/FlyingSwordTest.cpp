// The projectile base, the damage numbers and the sword family: the uncentred fan, the start height,
// the constant-speed flight, one monster at most, the Playing-only rule, clone mode, returns to the
// pool that happen once, and old flights that never touch a projectile's next use.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/FlyingSwordManager.h"
#include "profile/GetAttribute.h"
#include "battle/weapons/WeaponTestKit.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;
using testkit::ExpectNear;

class FlyingSwordTest : public testkit::WeaponWorld {
public:
    FlyingSword* TakeSword() {
        platform::Transform* t = station->BulletPool->Spawn("FlyingSword");
        return t ? t->gameObject()->GetComponent<FlyingSword>() : nullptr;
    }
    // Where every sword that has finished its flight came to rest (the pool keeps it there).
    std::vector<Vector3> Landed() {
        std::vector<Vector3> out;
        for (GameObject* go : Sub(station->BulletPool.Get(), "FlyingSword")->despawned())
            if (go->transform()->position().y > 0.5f) out.push_back(go->transform()->position());  // not the preloads
        std::sort(out.begin(), out.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
        return out;
    }
};

TEST_F(FlyingSwordTest, OneSwordLandsAFifteenthOfAUnitLeftOfTheCarrierAtTheRangeAhead) {
    player->transform()->SetPosition({0.4f, 0, 2});
    auto* m = player->AddComponent<FlyingSwordManager>();
    Play();
    ASSERT_EQ(m->FlyingSwordNumber, 1);
    m->time = 100;  // fire on the next step
    Step();
    m->SetEnabled(false);  // one volley only
    ASSERT_EQ(Spawned("FlyingSword"), 1);
    Step(int((m->FlyingSwordDistance + 1) / m->FlyingSwordSpeed / 0.02f) + 10);
    EXPECT_EQ(Spawned("FlyingSword"), 0);
    const std::vector<Vector3> landed = Landed();
    ASSERT_EQ(landed.size(), 1u);
    ExpectNear(landed[0], {0.4f - 0.15f, 1, 2 + m->FlyingSwordDistance}, 1e-4f);
    EXPECT_EQ(NumbersShown(), 0);  // nothing was touched: no number
}

TEST_F(FlyingSwordTest, TenSwordsSpanThreeUnitsFromMinusOneAndAHalf) {
    Buff("swordNum", 9);
    player->transform()->SetPosition({-0.2f, 0, 3});
    auto* m = player->AddComponent<FlyingSwordManager>();
    Play();
    ASSERT_EQ(m->FlyingSwordNumber, 10);
    m->time = 100;
    Step();
    m->SetEnabled(false);  // one volley only
    EXPECT_EQ(Count("gongji"), 1);
    ASSERT_EQ(Spawned("FlyingSword"), 10);
    // Each starts 0.5 ahead of the carrier at height 1 and flies at constant speed.
    for (GameObject* go : Sub(station->BulletPool.Get(), "FlyingSword")->spawned()) {
        EXPECT_NEAR(go->transform()->position().y, 1, 1e-5f);
        EXPECT_NEAR(go->transform()->position().z, 3.5f, 1e-5f);
    }
    const float flight = (m->FlyingSwordDistance - 0.5f) / m->FlyingSwordSpeed;
    const int half = int(flight / 2 / 0.02f);
    Step(half);
    const GameObject* first = Sub(station->BulletPool.Get(), "FlyingSword")->spawned().front();
    EXPECT_NEAR(first->transform()->position().z, 3.5f + m->FlyingSwordSpeed * 0.02f * float(half), 1e-3f);
    Step(half + 5);
    const std::vector<Vector3> landed = Landed();
    ASSERT_EQ(landed.size(), 10u);
    EXPECT_NEAR(landed.front().x, -0.2f - 1.5f, 1e-4f);
    EXPECT_NEAR(landed.back().x, -0.2f + 1.2f, 1e-4f);
    for (const Vector3& p : landed) EXPECT_NEAR(p.z, 3 + m->FlyingSwordDistance, 1e-4f);
}

TEST_F(FlyingSwordTest, OnlyThePlayingStateFiresAndAZeroFanLaunchesNothing) {
    auto* m = player->AddComponent<FlyingSwordManager>();
    Step();  // Waiting
    m->time = 100;
    Step(5);
    EXPECT_EQ(Count("gongji"), 0);
    EXPECT_EQ(m->time, 100);  // outside Playing the timer does not even count
    Play();
    EXPECT_EQ(Count("gongji"), 1);
    Buff("swordNum", -1);  // a count of 0 after the next SetData
    m->SetData();
    ASSERT_EQ(m->FlyingSwordNumber, 0);
    m->time = 100;
    Step();
    EXPECT_EQ(Count("gongji"), 2);  // the volley still sounds; it holds no sword
    EXPECT_EQ(Spawned("FlyingSword"), 1);
}

TEST_F(FlyingSwordTest, ACloneAimsAtThePlayersLineFromItsOwnPlace) {
    player->transform()->SetPosition({0, 0, 6});
    GameObject* clone = GameObject::Create("Copy");
    clone->transform()->SetPosition({-1.062f, 0, 4});
    auto* m = clone->AddComponent<FlyingSwordManager>();
    m->init(player->transform());
    EXPECT_TRUE(m->isCopy);
    Play();
    m->time = 100;
    Step();
    m->SetEnabled(false);  // one volley only
    ASSERT_EQ(Spawned("FlyingSword"), 1);
    EXPECT_NEAR(Sub(station->BulletPool.Get(), "FlyingSword")->spawned()[0]->transform()->position().z, 4.5f, 1e-5f);
    Step(400);
    const std::vector<Vector3> landed = Landed();
    ASSERT_EQ(landed.size(), 1u);
    ExpectNear(landed[0], {-1.062f - 0.15f, 1, 6 + m->FlyingSwordDistance}, 1e-4f);
}

TEST_F(FlyingSwordTest, EnablingTheWeaponRestartsItsTimer) {
    auto* m = player->AddComponent<FlyingSwordManager>();
    Play();
    Step(20);
    EXPECT_GT(m->time, 0.3f);
    m->SetEnabled(false);
    m->SetEnabled(true);  // a clone's weapon each time the clones appear
    EXPECT_EQ(m->time, 0);
    m->time = -0.01f;  // what the clones' appearance does to the player's own weapon
    Step();
    EXPECT_NEAR(m->time, 0.01f, 1e-6f);
}

TEST_F(FlyingSwordTest, ASwordHurtsTheFirstMonsterOnceWithItsDamageTruncated) {
    GameObject* near = Monster({0, 0, 4});
    GameObject* far = Monster({0, 0, 6});
    FlyingSword* sword = TakeSword();
    ASSERT_TRUE(sword);
    sword->Init({0, 0, 0}, {0, 1, 10}, 8, 7.9f);
    ASSERT_TRUE(w.engine().RunUntil([&] { return !Probe(near)->hits.empty(); }, 2, 0.02f));
    EXPECT_EQ(NumberTexts(), std::vector<std::string>{"7"});
    EXPECT_FALSE(sword->gameObject()->activeSelf());
    Step(60);
    EXPECT_EQ(Probe(near)->hits, std::vector<int>{7});
    EXPECT_TRUE(Probe(far)->hits.empty());
}

TEST_F(FlyingSwordTest, AReturnedSwordIsNotReturnedTwiceNorSentBackByItsOldFlight) {
    // A pool with a single sword, so the one just returned is the one taken next.
    platform::Pool* pool = MakePool("Bullet", {"FlyingSword"}, 1);
    station->BulletPool = pool;
    FlyingSword* sword = pool->Spawn("FlyingSword")->gameObject()->GetComponent<FlyingSword>();
    sword->Init({0, 0, 0}, {0, 1, 2}, 10, 5);  // a 0.2 s flight
    Step(2);
    sword->Dis();
    sword->Dis();  // a second return does nothing (and logs no warning)
    EXPECT_FALSE(w.Logged(platform::LogType::Warning, "already despawned"));
    EXPECT_EQ(pool->GetSubPool("FlyingSword")->despawnedCount(), 1);

    FlyingSword* again = pool->Spawn("FlyingSword")->gameObject()->GetComponent<FlyingSword>();
    ASSERT_EQ(again, sword);  // the same instance, at once
    again->Init({0, 0, 0}, {0, 1, 20}, 10, 5);  // a 2 s flight
    Step(30);  // well past the end of the old 0.2 s flight
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_TRUE(pool->IsSpawned(again->gameObject()));
    EXPECT_NEAR(again->transform()->position().z, 0.6f * 10, 0.25f);
    Step(80);
    EXPECT_FALSE(pool->IsSpawned(again->gameObject()));
    EXPECT_EQ(pool->GetSubPool("FlyingSword")->createdCount(), 1);
}

TEST_F(FlyingSwordTest, AFlightWithNoTimeToRunEndsAtOnceAtItsTarget) {
    FlyingSword* sword = TakeSword();
    sword->Init({0, 0, 5}, {0.5f, 1, 2}, 10, 3);  // the target lies behind the start
    EXPECT_FALSE(sword->gameObject()->activeSelf());
    ExpectNear(sword->transform()->position(), {0.5f, 1, 2});
}

TEST_F(FlyingSwordTest, TheDamageNumberFacesTheCameraRisesShrinksAndGoesBack) {
    FlyingSword* sword = TakeSword();
    sword->transform()->SetPosition({0.3f, 1, 4});
    sword->damage = 12.99f;
    sword->CreatBulletDamage(Vector3::zero());
    sword->CreatBulletDamage({1e-6f, 0, -1e-6f});  // a rounding error away from zero still counts as zero
    sword->CreatBulletDamage({2, 0.5f, 9});
    auto* sub = Sub(station->BulletDamagePool.Get(), BulletDamage::kItemName);
    ASSERT_EQ(sub->spawnedCount(), 3);
    GameObject* atSword = sub->spawned()[0];
    ExpectNear(atSword->transform()->localPosition(), {0.3f, 1, 4});
    ExpectNear(sub->spawned()[1]->transform()->localPosition(), {0.3f, 1, 4});
    ExpectNear(sub->spawned()[2]->transform()->localPosition(), {2, 0.5f, 9});
    EXPECT_NEAR(platform::Quaternion::Angle(atSword->transform()->localRotation(), platform::Quaternion::Euler(0, 180, 0)), 0, 0.01f);
    ExpectNear(atSword->transform()->localScale(), {-0.007f, 0.007f, 0.007f}, 1e-7f);
    EXPECT_EQ(NumberTexts(), (std::vector<std::string>{"12", "12", "12"}));
    w.engine().RunFor(0.42f, 0.02f);
    EXPECT_NEAR(atSword->transform()->localPosition().y, 1.5f, 1e-3f);  // an absolute height
    EXPECT_NEAR(atSword->transform()->localPosition().x, 0.3f, 1e-5f);
    EXPECT_GT(atSword->transform()->localScale().y, 0.005f);
    w.engine().RunFor(0.3f, 0.02f);
    EXPECT_EQ(sub->spawnedCount(), 0);
    EXPECT_EQ(sub->despawnedCount(), 5);  // preloaded 5; all back
}

TEST_F(FlyingSwordTest, DigitsAreTheWholePartOfTheDamage) {
    EXPECT_EQ(BulletDamage::Digits(7.9f), "7");
    EXPECT_EQ(BulletDamage::Digits(0.5f), "0");
    EXPECT_EQ(BulletDamage::Digits(-3.7f), "-3");
    EXPECT_EQ(BulletDamage::Digits(123456.0f), "123456");
    EXPECT_EQ(BulletDamage::Digits(1e20f), "2147483647");
    EXPECT_EQ(BulletDamage::Digits(std::nanf("")), "0");
}

TEST_F(FlyingSwordTest, WithoutAStageNothingIsLaunchedOrShown) {
    GameObject::DestroyImmediate(station->gameObject());
    auto* m = player->AddComponent<FlyingSwordManager>();
    m->time = 100;
    Step(3);
    EXPECT_EQ(Count("gongji"), 0);
    FlyingSword* loose = GameObject::Create("loose")->AddComponent<FlyingSword>();
    loose->CreatBulletDamage(Vector3::zero());
    loose->Dis();
    EXPECT_TRUE(loose->gameObject()->activeSelf());
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST_F(FlyingSwordTest, ADamageNumberTakenAgainIsNotSentBackByItsOldSequence) {
    platform::Pool* numbers = MakePool("BulletDamage", {BulletDamage::kItemName}, 1);
    station->BulletDamagePool = numbers;
    FlyingSword* sword = TakeSword();
    sword->damage = 3;
    sword->CreatBulletDamage({0, 1, 2});
    GameObject* number = numbers->GetSubPool(BulletDamage::kItemName)->spawned().at(0);
    Step(10);
    numbers->Despawn(number);  // the stage takes it back early (a clean-up, say)
    sword->CreatBulletDamage({0, 1, 3});
    ASSERT_EQ(numbers->GetSubPool(BulletDamage::kItemName)->spawned().at(0), number);  // the same one, at once
    w.engine().RunFor(0.5f, 0.02f);  // past the end of the first rise-and-shrink
    EXPECT_TRUE(numbers->IsSpawned(number));
    EXPECT_TRUE(number->activeSelf());
    w.engine().RunFor(0.3f, 0.02f);
    EXPECT_FALSE(numbers->IsSpawned(number));
}

}  // namespace
}  // namespace corvane

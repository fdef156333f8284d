// The straight-shot weapon: its interval (every frame at 0, the first shot a full interval after
// start otherwise), the shot's place and flight, its end by lifetime or by touching anything, the
// template's settings carried to each copy, and the demo scene that uses it.
#include <gtest/gtest.h>

#include <vector>

#include "app/SwortWeaponScene.h"
#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/SwortWeapon.h"
#include "core/TestWorld.h"
#include "app/WeaponModels.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;

class SwortWeaponTest : public ::testing::Test {
public:
    void SetUp() override {
        world.engine.log().AddHandler([this](const std::string& m, const std::string&, platform::LogType) { logs.push_back(m); });
        RegisterWeaponModels(platform::AssetCatalogue::Get());
    }
    SwortWeapon* Weapon(float spanTime, float duration, float speed) {
        GameObject* go = GameObject::Create("Turret");
        go->transform()->SetPosition({1, 0, 2});
        auto* weapon = go->AddComponent<SwortWeapon>();
        weapon->spanTime = spanTime;
        weapon->bulletParent = GameObject::Create("Shots")->transform();
        GameObject* shot = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>("SwortBullet")->Instantiate();
        shot->SetActive(false);
        auto* settings = shot->GetComponent<SwortBullet>();
        settings->durationTime = duration;
        settings->speed = speed;
        settings->damage = 4;
        weapon->bullet = shot;
        return weapon;
    }
    std::vector<SwortBullet*> Shots(SwortWeapon* w) const {
        std::vector<SwortBullet*> out;
        for (platform::Transform* t : w->bulletParent->children())
            if (!t->gameObject()->IsDestroying()) out.push_back(t->gameObject()->GetComponent<SwortBullet>());
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs) n += l == line;
        return n;
    }

    std::vector<std::string> logs;
    testkit::TestWorld world{21};
};

TEST_F(SwortWeaponTest, WithNoIntervalAShotComesEveryFrame) {
    SwortWeapon* w = Weapon(0, 10, 1);
    world.engine.Step(5, 0.02f);
    EXPECT_EQ(Count(SwortWeapon::kCreatedLine), 5);
    EXPECT_FALSE(Shots(w).empty());  // shots made side by side touch each other and end: they touch anything
}

TEST_F(SwortWeaponTest, TheFirstShotComesAfterAFullIntervalAheadOfTheWeaponAndFliesStraight) {
    SwortWeapon* w = Weapon(0.5f, 10, 3);
    world.engine.RunFor(0.48f, 0.02f);
    EXPECT_TRUE(Shots(w).empty());
    world.engine.RunFor(0.06f, 0.02f);
    ASSERT_EQ(Shots(w).size(), 1u);
    SwortBullet* shot = Shots(w)[0];
    EXPECT_EQ(shot->transform()->parent(), w->bulletParent.Get());
    EXPECT_EQ(shot->speed, 3);  // the template's settings
    EXPECT_EQ(shot->damage, 4);
    const Vector3 p = shot->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 0.7f, 1e-5f);
    EXPECT_GT(p.z, 3.5f - 1e-4f);  // 1.5 ahead of the weapon, then flying on
    world.engine.Step(10, 0.02f);
    EXPECT_NEAR(shot->transform()->position().z - p.z, 3 * 0.2f, 1e-3f);
    EXPECT_NEAR(shot->transform()->position().x, 1, 1e-5f);
}

TEST_F(SwortWeaponTest, AShotEndsWithItsLifetimeOrAtTheFirstThingItTouches) {
    SwortWeapon* w = Weapon(100, 0, 2);  // a lifetime of 0: one frame's move, then gone
    world.engine.Step(1, 0.02f);
    w->currentTime = 0;
    world.engine.Step(1, 0.02f);
    EXPECT_EQ(Count(SwortWeapon::kCreatedLine), 1);
    ASSERT_EQ(Shots(w).size(), 1u);
    EXPECT_EQ(Count(SwortBullet::kExpiredLine), 0);
    world.engine.Step(1, 0.02f);  // its first frame: one move, then destroyed in that frame
    EXPECT_EQ(Count(SwortBullet::kExpiredLine), 1);
    EXPECT_TRUE(Shots(w).empty());

    SwortWeapon* v = Weapon(100, 5, 2);
    world.engine.Step(1, 0.02f);
    v->currentTime = 0;
    GameObject* wall = GameObject::Create("Wall");  // any layer at all
    wall->transform()->SetPosition({1, 0.7f, 4.5f});
    wall->AddComponent<platform::BoxCollider>(Vector3{1, 1, 0.2f});
    world.engine.RunFor(1.0f, 0.02f);
    EXPECT_EQ(Count(SwortBullet::kTouchedLine), 1);
    EXPECT_TRUE(Shots(v).empty());
}

TEST_F(SwortWeaponTest, TheDemoSceneFiresAtItsTarget) {
    platform::AssetCatalogue::Get().LoadScene("SwortWeaponScene");
    world.engine.Step(2, 0.02f);
    auto* weapon = GameObject::FindComponent<SwortWeapon>();
    ASSERT_TRUE(weapon);
    ASSERT_TRUE(weapon->bullet);
    EXPECT_FALSE(weapon->bullet->activeSelf());
    world.engine.RunFor(3.0f, 0.02f);
    EXPECT_GE(Count(SwortWeapon::kCreatedLine), 5);
    EXPECT_GE(Count(SwortBullet::kTouchedLine), 3);  // the target post stops them
    EXPECT_TRUE(weapon->bullet);  // the template itself never flies
}

}  // namespace
}  // namespace corvane

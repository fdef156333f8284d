// A monster that falls leaves a burst of shards in its own colour where it stood, which ends on its own;
// a hit that does not kill, and a monster that walks past, leave none. Only pictures come and go: the
// monster pool and the stage's figures are what they were.
#include <gtest/gtest.h>

#include "battle/DeathBurst.h"
#include "battle/MonsterBurst.h"
#include "battle/StageTestKit.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace corvane;
using platform::GameObject;
using platform::Vector3;

namespace {

GameObject* Spawn(testkit::StageWorld& w, const std::string& key, Vector3 at) {
    platform::Pool* pool = platform::Pool::Find("Enemy");
    if (!pool->HasSubPool(key))
        pool->CreateSubPool(key, [key] { return platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key)->Instantiate(); });
    platform::Transform* t = pool->Spawn(key);
    t->SetPosition(at);
    auto* e = t->gameObject()->GetComponent<Enemy>();
    e->Init(0, 100, 1, 1);
    w.Frame();
    return t->gameObject();
}

std::vector<MonsterBurst*> ShownBursts() {
    std::vector<MonsterBurst*> out;
    for (auto* b : GameObject::FindComponents<MonsterBurst>()) out.push_back(b);
    return out;
}

TEST(MonsterBurstTest, AFallingMonsterBurstsInItsColourWhereItStoodAndTheBurstEndsOnItsOwn) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    const float z = Player::Existing()->transform()->position().z;
    GameObject* wolf = Spawn(w, "Monster_Wolf", {0.5f, 0, z + 6});
    const platform::Color colour = wolf->GetComponent<DeathBurst>()->color;
    EXPECT_NEAR(colour.r, 0x8a / 255.0f, 1e-3f);  // the document's "body", at full strength

    wolf->GetComponent<Enemy>()->TakeDamage(10);  // a hit, not a fall
    w.Frame();
    EXPECT_TRUE(ShownBursts().empty());

    wolf->GetComponent<Enemy>()->TakeDamage(1000);
    ASSERT_FALSE(wolf->activeInHierarchy());
    auto shown = ShownBursts();
    ASSERT_EQ(shown.size(), 1u);
    MonsterBurst* burst = shown[0];
    EXPECT_NEAR((burst->transform()->position() - Vector3{0.5f, 0, z + 6}).magnitude(), 0.0f, 0.01f);
    auto* shard = burst->transform()->Find("Shards")->GetChild(0)->gameObject()->GetComponent<platform::MeshRenderer>();
    EXPECT_EQ(shard->sharedMaterial()->color(), colour);
    const Vector3 rest = shard->transform()->localPosition();
    w.Run(burst->seconds / 2);
    EXPECT_GT((shard->transform()->localPosition() - rest).magnitude(), 0.3f) << "the shards fly out";
    w.Run(burst->seconds);
    EXPECT_TRUE(ShownBursts().empty()) << "the burst is over";

    // The next fall reuses the hidden burst.
    GameObject* slime = Spawn(w, "Monster_Slime", {-0.5f, 0, z + 7});
    slime->GetComponent<Enemy>()->TakeDamage(1000);
    ASSERT_EQ(ShownBursts().size(), 1u);
    EXPECT_EQ(ShownBursts()[0], burst);
}

TEST(MonsterBurstTest, AMonsterLeftBehindOrAFreshPoolCopyLeavesNoBurst) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    EXPECT_TRUE(ShownBursts().empty()) << "the pool's fresh copies were put away without one";
    const float z = Player::Existing()->transform()->position().z;
    GameObject* bat = Spawn(w, "Monster_Bat", {0.5f, 0, z + Enemy::kPassedBy - 1});
    w.Frame();
    EXPECT_FALSE(bat->activeInHierarchy()) << "walked out of the stage behind the avatar";
    EXPECT_TRUE(ShownBursts().empty());
}

}  // namespace

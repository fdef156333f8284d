// The weapons' models as the pools get them: each key builds its object with its projectile component
// on the "Bullet" layer, a picture of its own, and a trigger that covers what the picture shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/WeaponModels.h"
#include "battle/GameLayers.h"
#include "battle/weapons/BulletDamage.h"
#include "battle/weapons/Fire.h"
#include "battle/weapons/FlyingSword.h"
#include "battle/weapons/Lightning.h"
#include "battle/weapons/Orb.h"
#include "battle/weapons/OrbBullet.h"
#include "battle/weapons/SwortBullet.h"
#include "battle/weapons/Symbol.h"
#include "core/TestWorld.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace corvane {
namespace {

using platform::GameObject;
using platform::Vector3;

class WeaponModelsTest : public ::testing::Test {
public:
    void SetUp() override { EXPECT_EQ(RegisterWeaponModels(platform::AssetCatalogue::Get()), 9); }
    GameObject* Make(const std::string& key) {
        auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key);
        EXPECT_TRUE(model) << key;
        return model ? model->Instantiate() : nullptr;
    }
    // The pictures' extent in the object's own space (all renderers, children placed by their transforms).
    static void PictureBounds(GameObject* go, Vector3& lo, Vector3& hi) {
        lo = {1e9f, 1e9f, 1e9f};
        hi = {-1e9f, -1e9f, -1e9f};
        const platform::Matrix4x4 toLocal = go->transform()->LocalToWorld().AffineInverse();
        for (auto* r : go->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            const platform::Matrix4x4 m = toLocal * r->transform()->LocalToWorld();
            for (const auto& v : r->mesh()->vertices()) {
                const Vector3 p = m.MultiplyPoint(v.position);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
        }
    }
    testkit::TestWorld world{2};
};

template <class T>
bool Has(GameObject* go) {
    return go && go->GetComponent<T>();
}

TEST_F(WeaponModelsTest, EveryProjectileIsOnTheBulletLayerWithItsComponentAndATriggerThatCoversItsPicture) {
    struct Case {
        const char* key;
        bool (*component)(GameObject*);
        float slack;  // how much of the picture's glow may stick out of the trigger, per side
    };
    const Case cases[] = {
        {"FlyingSword", &Has<FlyingSword>, 0.06f}, {"Symbol", &Has<Symbol>, 0.1f},
        {"Lightning", &Has<Lightning>, 0.65f},  // the thin bolt and its ring reach above and around the body of the strike
        {"Fire", &Has<Fire>, 0.2f},              {"OrbBullet", &Has<OrbBullet>, 0.02f},
        {"SwortBullet", &Has<SwortBullet>, 0.05f},
    };
    const int bullet = GameLayers::kBullet;
    std::set<uint64_t> meshes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameObject* go = Make(c.key);
        ASSERT_TRUE(go);
        EXPECT_EQ(go->layer(), bullet);
        EXPECT_TRUE(c.component(go));
        auto renderers = go->GetComponentsInChildren<platform::MeshRenderer>(true);
        ASSERT_FALSE(renderers.empty());
        for (auto* r : renderers) {
            ASSERT_TRUE(r->mesh());
            ASSERT_TRUE(r->sharedMaterial());
            EXPECT_GT(r->mesh()->triangleCount(), 0u);
            EXPECT_TRUE(meshes.insert(r->mesh()->id()).second) << "a picture shared with another family";
        }
        auto* box = go->GetComponent<platform::BoxCollider>();
        auto* sphere = go->GetComponent<platform::SphereCollider>();
        ASSERT_TRUE(box || sphere);
        Vector3 lo, hi;
        PictureBounds(go, lo, hi);
        const Vector3 c0 = box ? box->center() : sphere->center();
        const Vector3 half = box ? box->size() * 0.5f : Vector3{sphere->radius(), sphere->radius(), sphere->radius()};
        // The trigger reaches what the picture shows (up to the glow's slack) and not much beyond it.
        EXPECT_LE(c0.x - half.x, lo.x + c.slack);
        EXPECT_GE(c0.x + half.x, hi.x - c.slack);
        EXPECT_LE(c0.y - half.y, lo.y + c.slack);
        EXPECT_GE(c0.y + half.y, hi.y - c.slack);
        EXPECT_LE(c0.z - half.z, lo.z + c.slack);
        EXPECT_GE(c0.z + half.z, hi.z - c.slack);
        EXPECT_LT(half.x * 2, (hi.x - lo.x) * 1.6f + 0.2f);
        EXPECT_LT(half.z * 2, (hi.z - lo.z) * 1.6f + 0.3f);
    }
}

TEST_F(WeaponModelsTest, TheBoltFlashesOnItsFirstChildAndTheCarrierAndNumberAreWhatTheirPoolsExpect) {
    GameObject* bolt = Make("Lightning");
    ASSERT_GT(bolt->transform()->childCount(), 0);
    EXPECT_TRUE(bolt->transform()->GetChild(0)->gameObject()->GetComponent<platform::MeshRenderer>());
    EXPECT_EQ(bolt->transform()->GetChild(0)->gameObject()->GetComponent<platform::MeshRenderer>()->sharedMaterial()->shader(),
              platform::ShaderKind::Additive);

    GameObject* orb = Make("Orb");
    EXPECT_TRUE(Has<Orb>(orb));
    EXPECT_FALSE(orb->GetComponent<platform::Collider>());  // a carrier touches nothing
    EXPECT_FALSE(orb->GetComponentsInChildren<platform::MeshRenderer>(true).empty());

    GameObject* number = Make(BulletDamage::kItemName);
    auto* label = number->GetComponent<BulletDamage>();
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->text);
    EXPECT_GE(label->text->fontSize(), 60);
}

}  // namespace
}  // namespace corvane

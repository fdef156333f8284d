// The stage's models as registered by the program, and the scene's world: every monster and boss key
// of the shipped enemy table is a figure with its collider where the contacts reach, bosses span the
// track, pickups carry one visual per quality with the icon where the pickup looks for it.
#include <gtest/gtest.h>

#include <set>

#include "app/StageModels.h"
#include "battle/HungryGlove.h"
#include "battle/Effect.h"
#include "battle/GameLayers.h"
#include "battle/MagicArray.h"
#include "battle/StageTestKit.h"
#include "battle/TrunkControl.h"
#include "platform/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

using namespace corvane;
using platform::GameObject;
using platform::Vector3;

namespace {

// Returns null when the catalogue cannot load the key, so a bad key shows up as a failed assertion
// in the test that asked for it.
GameObject* Make(const std::string& key) {
    auto model = platform::AssetCatalogue::Get().LoadNow<platform::ModelAsset>(key);
    return model ? model->Instantiate() : nullptr;
}

// Adds up the whole tree, not just the root: a root mesh of 60 triangles and a child of 50 make
// 110. A renderer without a mesh adds nothing.
size_t Triangles(GameObject* go) {
    size_t n = 0;
    for (auto* r : go->GetComponentsInChildren<platform::MeshRenderer>(true))
        if (r->mesh()) n += r->mesh()->triangleCount();
    return n;
}

// Goes through the enemy table itself, so a row added there needs no new test but does need a
// registered model. Registration and building have separate assertions, so a failure tells whether
// the key is unknown or its builder gave nothing.
TEST(StageModelsTest, EveryMonsterAndBossOfTheShippedTableIsAFigureWithItsHealthAbove) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    std::set<std::string> meshes;
    for (const auto& row : w.data().EnemieDatas) {
        const std::string key = TextOf(row.show);
        ASSERT_TRUE(w.rw.catalogue().Contains(key, platform::AssetKind::Model)) << key;
        GameObject* go = Make(key);
        ASSERT_NE(go, nullptr) << key;
        EXPECT_NE(go->GetComponent<Enemy>(), nullptr) << key;
        auto* box = go->GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << key << ": the collider sits on the object with Enemy";
        EXPECT_EQ(go->layer(), GameLayers::kEnemy);
        EXPECT_GT(Triangles(go), 100u) << key;
        EXPECT_NE(go->GetComponentInChildren<platform::Text>(true), nullptr) << key;
        auto* r = go->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // The set keeps one entry per root mesh name, so models that share a mesh count once
        // towards the 20 asked for after the loop.
        meshes.insert(r->mesh()->name());
        // A boss is known by either sign, an id from 2000 up or a key that begins with Boss_;
        // rfind with position 0 matches at the start alone.
        if (row.id >= 2000 || key.rfind("Boss_", 0) == 0) {
            // Spawned at scale 3 at x = 0, its box covers the track (-1..1) and the avatar's width.
            EXPECT_GE(box->size().x * 3 / 2, 1.1f) << key;
        } else {
            // At scale 1.2 in a lane of x = +-1, the other lane stays free.
            EXPECT_LT(box->size().x * 1.2f / 2 + 0.25f, 1.0f) << key;
        }
    }
    EXPECT_GE(meshes.size(), 20u) << "monsters look different from one another";
}

TEST(StageModelsTest, PickupsShowTheirQualityAndIconAndTheOtherModelsAreThere) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    for (const char* key : {StageModelKeys::kMagicArray, StageModelKeys::kMagicArrayEitherDrop}) {
        GameObject* go = Make(key);
        ASSERT_NE(go, nullptr);
        auto* m = go->GetComponent<MagicArray>();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(go->GetComponent<platform::Collider>(), nullptr);
        ASSERT_EQ(m->tx.size(), 5u);
        std::set<std::string> glows;
        for (int q = 0; q < 5; ++q) {
            platform::Transform* visual = m->tx[size_t(q)]->transform();
            ASSERT_GT(visual->childCount(), m->particalindex);
            EXPECT_NE(visual->GetChild(m->particalindex)->gameObject()->GetComponent<platform::MeshRenderer>(), nullptr);
            // tx and ExpColors run in parallel: entry q belongs to quality q + 1, and child 0 of
            // each visual is the glow that carries that quality's lightColor. Reordering either
            // list would show a pickup in another quality's colour.
            auto* glow = visual->GetChild(0)->gameObject()->GetComponent<platform::MeshRenderer>();
            const platform::Color c = glow->sharedMaterial()->color();
            EXPECT_EQ(c, ReadJson::GetColor(TextOf(w.data().ExpColors[size_t(q)].lightColor)));
        }
        EXPECT_TRUE(m->buffName && m->bg);
    }
    for (const char* key : {StageModelKeys::kHungryGlove, StageModelKeys::kPlayer}) {
        GameObject* go = Make(key);
        ASSERT_NE(go, nullptr) << key;
        EXPECT_NE(go->GetComponent<platform::Collider>(), nullptr) << key;
        EXPECT_GT(Triangles(go), 100u) << key;
    }
    GameObject* rig = Make(StageModelKeys::kCameraRig);
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponentInChildren<platform::Camera>(), nullptr);
    EXPECT_NE(Make(StageModelKeys::kHungryGlove)->GetComponent<HungryGlove>(), nullptr);
    GameObject* trunk = Make(StageModelKeys::kTrunk);
    ASSERT_NE(trunk, nullptr);
    EXPECT_NE(trunk->GetComponent<TrunkControl>(), nullptr);
    // Half of 39.97 is 19.985. The segments leapfrog in steps of 39.97, so a centred mesh of that
    // length leaves neither gap nor overlap between them.
    EXPECT_NEAR(trunk->GetComponent<platform::MeshRenderer>()->mesh()->boundsMax().z, 39.97f / 2, 0.01f);
    GameObject* banner = Make(StageModelKeys::kBanner);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->GetComponent<Effect>(), nullptr);
    EXPECT_EQ(banner->GetComponent<Effect>()->bgs.size(), 3u);
}

TEST(StageModelsTest, TheSceneHoldsTheWorldTheStageNeeds) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    GameObject* avatar = GameObject::FindWithTag("Player");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetComponent<Player>(), w.player);
    EXPECT_EQ(avatar->layer(), GameLayers::kPlayer);
    EXPECT_NE(avatar->GetComponent<platform::Collider>(), nullptr);
    // The clones' parent hangs under the avatar and moves with it, while the escort's parent is
    // the avatar's sibling, so the escort can run ahead without being carried along.
    EXPECT_EQ(w.player->CopyParent->parent(), avatar->transform());
    EXPECT_FALSE(w.player->CopyParent->gameObject()->activeSelf());
    EXPECT_EQ(w.player->zushiParent, w.sm->zushiParent);
    EXPECT_EQ(w.sm->zushiParent->parent(), avatar->transform()->parent());
    EXPECT_NE(w.player->camera->gameObject()->GetComponentInChildren<platform::Camera>(), nullptr);
    EXPECT_NE(platform::Camera::main(), nullptr);
    EXPECT_NE(platform::Light::main(), nullptr);
    EXPECT_GT(w.player->speed, 0);
    EXPECT_EQ(GameObject::FindObjectsOfType<TrunkControl>().size(), 2u);
    for (const char* pool : {"Enemy", "Buff", "OrbManager", "BulletDamage", "Bullet"}) {
        auto* p = platform::Pool::Find(pool);
        ASSERT_NE(p, nullptr) << pool;
        // With the container at the origin, and neither turned nor scaled, a spawned object's
        // local position equals its place in the world, so the two can be used alike.
        EXPECT_EQ(p->container()->position(), Vector3(0, 0, 0)) << pool;
    }
    EXPECT_NE(GameObject::FindObjectOfType<Effect>(), nullptr);
    EXPECT_TRUE(w.player->copyBtn && w.player->copyNum);
}

TEST(StageModelsTest, ThePrepareScreenAndTheConsoleComeFromTheirModelsWhenRegistered) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    std::map<std::string, int> shows;
    w.rw.catalogue().RegisterModel("UIPanel/PreparePanel", [&shows] {
        GameObject* go = GameObject::Create<platform::RectTransform>("PreparePanel");
        go->AddComponent<testkit::RecordingPanel>("UIPanel/PreparePanel", &shows);
        return go;
    });
    w.rw.catalogue().RegisterModel("UIPanel/GMPanel", [] {
        // The object's name differs from its key, which lets the check below tell that the panel
        // came from this model.
        GameObject* go = GameObject::Create<platform::RectTransform>("GMPanel(model)");
        go->AddComponent<platform::Image>();
        return go;
    });
    // The stage is loaded a second time because the first one was already set up before these two
    // models were registered.
    w.LoadStage();
    ASSERT_TRUE(w.loaded);
    EXPECT_EQ(w.sm->GMPanelObj->name(), "GMPanel(model)");
    EXPECT_FALSE(w.sm->GMPanelObj->activeSelf());
    UIBase* prepare = UIManager::Instance()->GetUIPanel("UIPanel/PreparePanel");
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->transform()->parent(), UIManager::Instance()->normal.Get());
    w.sm->OpenGMpanel();
    EXPECT_TRUE(w.sm->GMPanelObj->activeSelf());
}

}  // namespace

namespace {

// The HUD, on the 1080 x 1920 reference: every element on screen and none covering another.
TEST(StageHudTest, TheHudFitsTheReferenceScreenWithoutOverlaps) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    GameObject* hud = GameObject::Find("Canvas/HUD");
    ASSERT_NE(hud, nullptr);
    const platform::Rect screen = platform::RectTransform::Of(hud)->worldRect();
    std::vector<std::pair<std::string, platform::Rect>> rects;
    for (platform::Transform* child : hud->transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        auto* rt = platform::RectTransform::Of(child);
        ASSERT_NE(rt, nullptr);
        const platform::Rect r = rt->worldRect();
        EXPECT_TRUE(r.xMin() >= screen.xMin() - 0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                    r.yMin() >= screen.yMin() - 0.5f && r.yMax() <= screen.yMax() + 0.5f)
            << child->gameObject()->name();
        rects.emplace_back(child->gameObject()->name(), r);
    }
    // Guards against a pass with an empty or mostly hidden HUD, since hidden children were skipped
    // above.
    EXPECT_GE(rects.size(), 18u);
    // Each pair is taken once: 18 elements make 18 * 17 / 2 = 153 pairs. Elements that share an
    // edge meet in a strip of width 0 and so area 0, which passes; a 10 by 4 overlap gives 40 and
    // fails.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_LE(platform::Rect::Intersect(rects[i].second, rects[j].second).width *
                          platform::Rect::Intersect(rects[i].second, rects[j].second).height,
                      0.0f)
                << rects[i].first << " / " << rects[j].first;
}

}  // namespace

namespace {

// What the camera rig shows on a 1080 x 1920 phone screen: the avatar low in the picture, the next
// monsters ahead of it higher up, each monster's health label above its head, the track's width inside.
TEST(StageViewTest, TheCameraShowsTheAvatarAndTheMonstersAhead) {
    testkit::StageWorld w;
    ASSERT_TRUE(w.loaded) << w.rw.Problems();
    w.Play();
    Enemy* left = w.SpawnNext();
    Enemy* right = w.SpawnNext();
    ASSERT_TRUE(left && right);
    w.Frame();  // the camera follows in the late update
    platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Projects onto a fixed 1080 x 1920 picture whatever the real window is. The y axis runs
    // upwards here, so the lower half is y below 960 and a larger y is higher up.
    auto screen = [&](Vector3 p) { return camera->WorldToScreenPoint(p, 1080, 1920); };
    // A point behind the camera can still project to x and y inside the picture, so z must be
    // positive as well.
    auto onScreen = [](Vector3 s) { return s.z > 0 && s.x >= 0 && s.x <= 1080 && s.y >= 0 && s.y <= 1920; };
    const Vector3 avatar = screen(w.player->transform()->position() + Vector3{0, 0.5f, 0});
    EXPECT_TRUE(onScreen(avatar)) << avatar.x << "," << avatar.y;
    EXPECT_LT(avatar.y, 960) << "the avatar is in the lower half";
    for (Enemy* e : {left, right}) {
        const Vector3 body = screen(e->transform()->position() + Vector3{0, 0.5f, 0});
        EXPECT_TRUE(onScreen(body)) << body.x << "," << body.y;
        EXPECT_GT(body.y, avatar.y) << "ahead is higher up";
        const Vector3 label = screen(e->hpText->transform()->position());
        EXPECT_TRUE(onScreen(label));
        EXPECT_GT(label.y, body.y) << "the health shows above the monster";
    }
    EXPECT_LT(screen(left->transform()->position()).x, 540) << "the left lane is on the left";
    EXPECT_GT(screen(right->transform()->position()).x, 540);
    // The sideways offset of 1.4 goes past the lanes at -1 and 1, so more than the walkable width
    // has to be in view.
    for (float x : {-1.4f, 1.4f})
        EXPECT_TRUE(onScreen(screen(w.player->transform()->position() + Vector3{x, 0, 0}))) << "track edge " << x;
}

}  // namespace

// Every stage and weapon model built from its document matches the one the C++ builders made: the same
// tree of names, layers, transforms, meshes (every vertex), materials, colliders and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/StageModels.h"
#include "app/WeaponModels.h"
#include "battle/MagicArray.h"
#include "data/ReadJsonTestKit.h"
#include "platform/AssetCatalogue.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace corvane::legacy {
// The C++ builders share their names with the ones from app/StageModels.h and app/WeaponModels.h.
// They sit in a namespace of their own, and the test calls them with the legacy:: prefix, because
// a plain call inside corvane picks the document-based ones.
int RegisterStageModels(platform::AssetCatalogue& catalogue);
int RegisterWeaponModels(platform::AssetCatalogue& catalogue);
}  // namespace corvane::legacy

namespace corvane {
namespace {

using namespace platform;

// A flat record of a tree: words that must agree exactly and numbers that must agree closely.
struct Record {
    // Both lists keep the order of Describe's walk, and the test compares them index by index, so
    // position is part of what must match. An entry carries its own path: an active root named
    // Trunk gives "/Trunk.active=1", which tells a reader of a failure where the trees part.
    std::vector<std::string> words;
    std::vector<std::pair<std::string, float>> numbers;
    void Word(const std::string& at, const std::string& w) { words.push_back(at + "=" + w); }
    void Num(const std::string& at, float v) { numbers.emplace_back(at, v); }
    void Vec(const std::string& at, Vector3 v) { Num(at + ".x", v.x), Num(at + ".y", v.y), Num(at + ".z", v.z); }
    void Col(const std::string& at, Color c) { Num(at + ".r", c.r), Num(at + ".g", c.g), Num(at + ".b", c.b), Num(at + ".a", c.a); }
};

// Walks parent first, then children in sibling order, with the path growing by one name per level.
// Siblings of the same name get the same path and are told apart by their place in the lists. go
// must not be null; Build checks that before the first call.
void Describe(GameObject* go, const std::string& at, Record& r) {
    const std::string me = at + "/" + go->name();
    r.Word(me + ".active", go->activeSelf() ? "1" : "0");
    r.Word(me + ".layer", std::to_string(go->layer()));
    Transform* t = go->transform();
    r.Vec(me + ".pos", t->localPosition());
    const Quaternion q = t->localRotation();
    // Flipping the sign by w gives both forms one record: (0, 0.6, 0, -0.8) is written as (0,
    // -0.6, 0, 0.8), the numbers its twin has already.
    const float s = q.w < 0 ? -1.0f : 1.0f;  // q and -q are the same turn
    r.Num(me + ".rot.x", q.x * s), r.Num(me + ".rot.y", q.y * s), r.Num(me + ".rot.z", q.z * s), r.Num(me + ".rot.w", q.w * s);
    r.Vec(me + ".scale", t->localScale());
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
        r.Word(me + ".rect", "1");
        r.Num(me + ".size.x", rt->sizeDelta().x), r.Num(me + ".size.y", rt->sizeDelta().y);
        r.Num(me + ".amin.x", rt->anchorMin().x), r.Num(me + ".amax.y", rt->anchorMax().y);
    }
    for (const auto& c : go->components()) {
        // The type word is written for a component of whatever kind, so one without a branch below
        // is still compared by type and position. typeid names differ between compilers, which
        // does no harm because both records come from the same run.
        const std::string k = me + "." + typeid(*c).name();
        r.Word(k, "component");
        if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
            const auto& mesh = mr->mesh();
            r.Word(k + ".mesh", mesh->name());
            // The test goes through the words before the numbers, so a mesh of another size fails
            // on this readable pair, such as 24/36 against 20/30, and not on the bare length of
            // the number list.
            r.Word(k + ".counts", std::to_string(mesh->vertices().size()) + "/" + std::to_string(mesh->indices().size()));
            for (size_t i = 0; i < mesh->vertices().size(); ++i) {
                const MeshVertex& v = mesh->vertices()[i];
                const std::string vi = k + ".v" + std::to_string(i);
                r.Vec(vi + ".p", v.position), r.Vec(vi + ".n", v.normal), r.Col(vi + ".c", v.color);
                r.Num(vi + ".u", v.uv.x), r.Num(vi + ".v", v.uv.y);
            }
            std::ostringstream idx;
            // Joining the indices into one word makes triangle order and winding count exactly,
            // where the vertex numbers get a tolerance.
            for (uint32_t i : mesh->indices()) idx << i << ',';
            r.Word(k + ".indices", idx.str());
            const auto& m = mr->sharedMaterial();
            r.Word(k + ".shader", std::to_string(int(m->shader())));
            r.Col(k + ".color", m->color());
            r.Num(k + ".albedo", m->GetFloat(Material::kAlbedoIntensity));
            r.Word(k + ".texture", m->mainTexture() ? "1" : "0");
        }
        if (auto* b = dynamic_cast<BoxCollider*>(c.get())) r.Vec(k + ".size", b->size()), r.Vec(k + ".center", b->center());
        if (auto* sc = dynamic_cast<SphereCollider*>(c.get())) r.Num(k + ".radius", sc->radius()), r.Vec(k + ".center", sc->center());
        if (auto* cam = dynamic_cast<Camera*>(c.get())) r.Num(k + ".fov", cam->fieldOfView), r.Col(k + ".clear", cam->clearColor);
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) r.Word(k + ".mode", std::to_string(int(cv->renderMode())));
        if (auto* tx = dynamic_cast<Text*>(c.get())) {
            r.Num(k + ".font", float(tx->fontSize()));
            r.Col(k + ".color", tx->color());
            r.Word(k + ".align", std::to_string(int(tx->alignment())));
            r.Word(k + ".ray", tx->raycastTarget() ? "1" : "0");
        }
        if (auto* im = dynamic_cast<Image*>(c.get())) {
            r.Col(k + ".color", im->color());
            r.Word(k + ".sprite", im->sprite() ? "1" : "0");
            r.Word(k + ".ray", im->raycastTarget() ? "1" : "0");
        }
        if (auto* ma = dynamic_cast<MagicArray*>(c.get())) {
            r.Word(k + ".tx", std::to_string(ma->tx.size()));
            // Names are recorded and not pointers, since the two trees are separate objects whose
            // addresses cannot agree; an unset label or background becomes "-".
            for (size_t i = 0; i < ma->tx.size(); ++i) r.Word(k + ".tx" + std::to_string(i), ma->tx[i]->name());
            r.Word(k + ".name", ma->buffName ? ma->buffName->gameObject()->name() : "-");
            r.Word(k + ".bg", ma->bg ? ma->bg->gameObject()->name() : "-");
        }
    }
    for (int i = 0; i < t->childCount(); ++i) Describe(t->GetChild(i)->gameObject(), me, r);
}

// Turns a model into plain data that outlives the object it came from. A failed load or a null
// copy becomes a single word, so a model present on one side and absent on the other fails at the
// word count.
Record Build(const std::string& key) {
    Record r;
    auto model = AssetCatalogue::Get().LoadNow<ModelAsset>(key);
    if (!model) {
        r.Word(key, "missing");
        return r;
    }
    GameObject* go = model->Instantiate();
    if (!go) {
        r.Word(key, "null");
        return r;
    }
    Describe(go, "", r);
    GameObject::DestroyImmediate(go);
    return r;
}

TEST(ModelDataTest, EveryModelBuiltFromItsDocumentMatchesTheCodeBuiltOne) {
    testkit::ReadJsonWorld rw;
    rw.CreateReadJson();
    ASSERT_TRUE(rw.RunUntilReady());
    auto& cat = rw.catalogue();
    std::vector<std::string> keys = StageMonsterKeys();
    ASSERT_EQ(keys.size(), 30u);
    for (const char* k : {"Player", "MagicArray", "MagicArrayEitherDrop", "HungryGlove", "Trunk", "CameraRig", "FlyingSword",
                          "Symbol", "Lightning", "Fire", "OrbBullet", "Orb", "bulletDamage", "SwortBullet"})
        keys.emplace_back(k);
    // The order matters: both sets register under the same keys, so all the code-built models must
    // be recorded before the document-built ones take their place. Swapping the steps would
    // compare a model with itself.
    legacy::RegisterStageModels(cat);
    legacy::RegisterWeaponModels(cat);
    std::vector<Record> before;
    for (const auto& k : keys) before.push_back(Build(k));
    RegisterStageModels(cat);
    RegisterWeaponModels(cat);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        const Record after = Build(keys[i]);
        const Record& old = before[i];
        ASSERT_EQ(old.words.size(), after.words.size());
        for (size_t w = 0; w < old.words.size(); ++w) ASSERT_EQ(old.words[w], after.words[w]);
        ASSERT_EQ(old.numbers.size(), after.numbers.size());
        for (size_t n = 0; n < old.numbers.size(); ++n) {
            // The paths must agree before the values mean the same thing. The tolerance is
            // absolute: 1.00001 against 1 passes, 1.00003 fails.
            ASSERT_EQ(old.numbers[n].first, after.numbers[n].first);
            ASSERT_NEAR(old.numbers[n].second, after.numbers[n].second, 2e-5f) << old.numbers[n].first;
        }
    }
}

}  // namespace
}  // namespace corvane

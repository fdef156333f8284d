// Model documents read by the engine: a document builds its tree of parts with joined, shaded meshes,
// shared materials and its components' settings, and wakes only once it is wired; a broken document
// is refused naming the file, the part and the member. And the fading trail a moving part leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Afterimages.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelDocument.h"
#include "platform/render/ModelError.h"
#include "platform/render/SceneRenderList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace corvane::platform;

namespace {

// Remembers whether the tree was wired before it woke.
class Waker : public Component {
public:
    bool wiredAtAwake = false;
    bool wired = false;
    // Keeps the value as it was at this moment. wired itself stays true once set, so it could not
    // show whether it was set before or after the wake.
    void Awake() override { wiredAtAwake = wired; }
};

// Holds what a document needs besides its own text: a layer name, a registered component type and
// a file to include. Parse hands these to ModelDocument, and Refusal turns the error it throws
// into a string to compare.
class ModelDocumentTest : public ::testing::Test {
protected:
    ModelDocumentTest() {
        engine.log().SetConsole(false);
        engine.SetLayerName(6, "Enemy");
        // Lets a document name the test's own component as "Waker". The other component types used
        // below are not registered here.
        components.Register<Waker>("Waker");
        // The eyes use the colour "eye" without defining it, so the including document's palette
        // must have it; one of the refusals below leaves it out.
        includes["parts/eyes"] = nlohmann::ordered_json::parse(
            R"({"parts": [{"shape": "sphere", "radius": 0.05, "pos": [-0.07, 0.9, 0.15], "color": "eye"},
                          {"shape": "sphere", "radius": 0.05, "pos": [0.07, 0.9, 0.15], "color": "eye"}]})");
    }
    std::shared_ptr<const ModelDocument> Parse(const std::string& text) {
        return ModelDocument::Parse(text, "models/Test.json", components,
                                    [this](const std::string& key, std::string& shown) -> const nlohmann::ordered_json& {
                                        // Set before the lookup, so that an error names the
                                        // included file whether it is absent or has a fault
                                        // inside.
                                        shown = "models/" + key + ".json";
                                        auto it = includes.find(key);
                                        if (it == includes.end()) throw ModelError(shown, "", "", "no such parts file");
                                        return it->second;
                                    });
    }
    // Returns the error's text, or "accepted" when nothing is thrown, so a document that wrongly
    // passes shows up as a plain mismatch. Exceptions other than ModelError go through and fail
    // the test.
    std::string Refusal(const std::string& text) {
        try {
            Parse(text);
        } catch (const ModelError& e) {
            return e.what();
        }
        return "accepted";
    }
    Engine engine{5};
    ModelComponents components;
    // The loader returns references into this map, so it has to outlive the call to Parse.
    std::map<std::string, nlohmann::ordered_json> includes;
};

// Each part of the mesh "figure" brings one feature: the box its own shade on top of the mesh's,
// the cone a repeat of three, the ring a second side, and the eyes an include that is moved by its
// pos. The second mesh, "disc", is a single shape without a parts list.
constexpr const char* kFigure = R"({
  "palette": {"eye": "#ffffff"},
  "materials": {"skin": {"shader": "lit", "color": [0.5, 0.5, 0.5], "floats": {"_AlbedoIntensity": 2}}},
  "meshes": {"figure": {"name": "figure", "shade": 0.5, "parts": [
      {"shape": "box", "size": [0.4, 0.6, 0.3], "pos": [0, 0.5, 0], "color": "#ff0000", "shade": 0.5},
      {"shape": "cone", "radius": 0.05, "height": 0.2, "pos": [-0.1, 1, 0], "repeat": {"count": 3, "step": [0.1, 0, 0]}},
      {"shape": "ring", "inner": 0.2, "outer": 0.3, "bothSides": true},
      {"include": "parts/eyes", "pos": [0, 0.1, 0]}]},
    "disc": {"shape": "ring", "inner": 0, "outer": 0.3, "segments": 12}},
  "root": {"name": "Figure", "layer": "Enemy",
    "components": [{"type": "BoxCollider", "size": [0.6, 1, 0.5], "center": [0, 0.5, 0]}, {"type": "Waker"}],
    "children": [
      {"name": "Body", "mesh": "figure", "material": "skin", "pos": [0, 0.1, 0], "rot": [0, 90, 0], "scale": [2, 2, 2]},
      {"name": "Shadow", "mesh": "disc", "active": false},
      {"name": "Label", "rect": {"size": [160, 56]}, "scale": [0.01, 0.01, 0.01], "components": [{"type": "WorldCanvas"}],
       "children": [{"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Text", "fontSize": 40, "color": "#ffd24a"}]}]}]}})";

TEST_F(ModelDocumentTest, ADocumentBuildsItsTreeWithJoinedShadedMeshesAndWakesOnceWired) {
    auto doc = Parse(kFigure);
    // The callback gets the root when its components already exist but have not yet woken, which
    // is the time to connect them.
    GameObject* a = doc->Build(nullptr, [](GameObject* root) { root->GetComponent<Waker>()->wired = true; });
    EXPECT_TRUE(a->GetComponent<Waker>()->wiredAtAwake) << "wired before it woke";
    EXPECT_EQ(a->layer(), 6);
    auto* box = a->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), (Vector3{0.6f, 1, 0.5f}));
    EXPECT_EQ(box->center(), (Vector3{0, 0.5f, 0}));

    Transform* body = a->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->localPosition(), (Vector3{0, 0.1f, 0}));
    EXPECT_EQ(body->localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(Quaternion::Angle(body->localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
    auto* r = body->gameObject()->GetComponent<MeshRenderer>();
    const auto& mesh = r->mesh();
    // The expected counts come from the same shape functions, so a finer sphere or cone does not
    // break the test. A box has the same number of vertices at every size, hence the unit box.
    const size_t box24 = Mesh::Box({1, 1, 1})->vertices().size(), cone = Mesh::Cone(0.05f, 0.2f)->vertices().size();
    const size_t ring = Mesh::Ring(0.2f, 0.3f)->vertices().size(), eye = Mesh::Sphere(0.05f)->vertices().size();
    EXPECT_EQ(mesh->vertices().size(), box24 + 3 * cone + 2 * ring + 2 * eye) << "repeated, both-sided and included shapes";
    // Parts are joined in document order, so vertex 0 belongs to the box: red 1 * 0.5 * 0.5 =
    // 0.25.
    EXPECT_NEAR(mesh->vertices()[0].color.r, 0.25f, 1e-6f) << "the mesh's shade times the shape's";
    // The last vertex belongs to the second eye, whose white is shaded only by the mesh: 1 * 0.5 =
    // 0.5.
    EXPECT_NEAR(mesh->vertices().back().color.g, 0.5f, 1e-6f) << "a palette colour, in the mesh's shade";
    // A cone is centred on its pos, so its point is at 1 + 0.2 / 2 = 1.1. The bounds are in the
    // mesh's own units; the scale of 2 on "Body" is not in them.
    EXPECT_NEAR(mesh->boundsMax().y, 1.1f, 1e-5f) << "the cones' points";
    // The ring's outer radius of 0.3 reaches further than the box (0.2) or the leftmost cone (0.1
    // + 0.05).
    EXPECT_NEAR(mesh->boundsMin().x, -0.3f, 1e-5f) << "the ring";
    const float eyeY = mesh->vertices().back().position.y;
    // The eyes' centre is at 0.9 + 0.1 = 1 and their radius is 0.05, so their vertices lie between
    // 0.95 and 1.05; the check allows 0.01 more on either side.
    EXPECT_TRUE(eyeY > 0.94f && eyeY < 1.06f) << eyeY << ": the included eyes, moved up by the include's pos";
    EXPECT_EQ(r->sharedMaterial()->GetFloat(Material::kAlbedoIntensity), 2.0f);

    EXPECT_FALSE(a->transform()->Find("Shadow")->gameObject()->activeSelf());
    // Find returns a plain Transform; the cast succeeds only if the "rect" member made the part
    // with a RectTransform.
    auto* label = dynamic_cast<RectTransform*>(a->transform()->Find("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->sizeDelta(), (Vector2{160, 56}));
    auto* text = a->GetComponentInChildren<Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize(), 40);
    EXPECT_FALSE(text->raycastTarget()) << "a word in the scene never takes the pointer";

    // A second instance shares the meshes and materials the document made once.
    GameObject* b = doc->Build();
    auto* r2 = b->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
    // Compares pointers, so a mesh that is equal but built again would fail.
    EXPECT_EQ(r2->mesh(), r->mesh());
    EXPECT_EQ(r2->sharedMaterial(), r->sharedMaterial());
}

TEST_F(ModelDocumentTest, ABrokenDocumentIsRefusedNamingFilePartAndMember) {
    // Each pair is a document and its whole refusal. The line names the file, then the part as a
    // path from the root (A/B), then the member, with list entries counted from 0. A fault under
    // "meshes" has no part to name, and one inside an include names that file first and the
    // including document last.
    const std::pair<std::string, std::string> cases[] = {
        {"{", "models/Test.json: not valid JSON"},
        {R"({"root": {"name": "A", "colour": "#fff"}})", "models/Test.json: part A: member colour: unknown member"},
        {R"({"root": {"name": "A", "children": [{"name": "B", "mesh": "nope"}]}})",
         "models/Test.json: part A/B: member mesh: unknown mesh \"nope\" (not in the document's \"meshes\")"},
        {R"({"root": {"name": "A", "components": [{"type": "BoxCollider", "center": [0, 0, 0]}]}})",
         "models/Test.json: part A: member components[0].size: missing (\"BoxCollider\" needs it)"},
        {R"({"root": {"name": "A", "components": [{"type": "Text", "fontSize": 1.5}]}})",
         "models/Test.json: part A: member components[0].fontSize: expected a whole number"},
        {R"({"root": {"name": "A", "layer": "Bullet"}})", "models/Test.json: part A: member layer: unknown layer \"Bullet\""},
        {R"({"meshes": {"m": {"shape": "sphere"}}, "root": {"name": "A"}})",
         "models/Test.json: member meshes.m.radius: missing (a sphere needs it)"},
        {R"({"meshes": {"m": {"parts": [{"shape": "box", "size": [1, 1]}]}}, "root": {"name": "A"}})",
         "models/Test.json: member meshes.m.parts[0].size: expected [x, y, z]"},
        {R"({"meshes": {"m": {"parts": [{"include": "parts/ears"}]}}, "root": {"name": "A"}})",
         "models/parts/ears.json: no such parts file"},
        {R"({"meshes": {"m": {"parts": [{"include": "parts/eyes"}]}}, "root": {"name": "A"}})",
         "models/parts/eyes.json: member parts[0].color: unknown palette colour \"eye\" (included by models/Test.json)"},
        {R"({"root": {"name": "A", "children": [{"name": "B"}, {"name": "B"}]}})",
         "models/Test.json: part A/B: member name: two parts of one parent share this name"},
    };
    // The whole line is compared, so a change in the wording of a message has to be made here too.
    for (const auto& [text, line] : cases) EXPECT_EQ(Refusal(text), line) << text;
}

TEST_F(ModelDocumentTest, AMovingPartLeavesFadingCopiesWhereItWasAndNoneWhileStill) {
    auto doc = Parse(R"({"meshes": {"glow": {"shape": "sphere", "radius": 0.2}},
      "root": {"name": "Shot", "children": [{"name": "Glow", "mesh": "glow",
        "components": [{"type": "Afterimages", "count": 3, "every": 0.05, "shrink": 0.5, "color": [0.2, 0.6, 1, 0.8]}]}]}})");
    GameObject* shot = doc->Build();
    auto* trail = shot->GetComponentInChildren<Afterimages>();
    ASSERT_NE(trail, nullptr);
    // One material for each copy, as "count" is 3.
    ASSERT_EQ(trail->materials.size(), 3u);
    EXPECT_EQ(trail->materials[0]->shader(), ShaderKind::Additive);
    EXPECT_GT(trail->materials[0]->color().a, trail->materials[2]->color().a) << "each copy fainter";
    // This second shot is not destroyed, and it is the reason why the scene pass lists two trails
    // further down.
    EXPECT_EQ(doc->Build()->GetComponentInChildren<Afterimages>()->materials[0], trail->materials[0])
        << "trails of one colour share their materials";
    // A step lasts exactly as long as "every", 0.05 s, so each frame leaves one copy. The shot
    // moves 0.1 a frame and ends at z = 0.9.
    for (int i = 0; i < 10; ++i) {
        shot->transform()->SetPosition({0, 0, 0.1f * float(i)});
        engine.Step(1, 0.05f);
    }
    EXPECT_EQ(trail->shownCount(), 3);
    std::vector<Matrix4x4> copies;
    std::vector<const Material*> looks;
    trail->ForEachShown([&](const Matrix4x4& world, const Material* m) {
        copies.push_back(world);
        looks.push_back(m);
    });
    ASSERT_EQ(copies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The newest copy comes first and is already one step behind the shot: 0.8, then 0.7 and
        // 0.6.
        EXPECT_NEAR(copies[size_t(i)].GetPosition().z, 0.8f - 0.1f * float(i), 1e-4f) << "copy " << i << " steps behind";
        // Nothing is rotated, so m[0] is the scale in x: 0.5, 0.25 and 0.125, one more halving for
        // each step of age.
        EXPECT_NEAR(copies[size_t(i)].m[0], std::pow(0.5f, float(i + 1)), 1e-4f) << "each copy smaller";
        EXPECT_EQ(looks[size_t(i)], trail->materials[size_t(i)].get());
    }
    EXPECT_EQ(trail->mesh(), shot->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->mesh());
    EXPECT_EQ(shot->transform()->GetChild(0)->childCount(), 0) << "the copies are no objects in the shot's tree";
    // Counted once the trail is full, so that any object made per copy in the next ten frames
    // would raise the number.
    const size_t objects = engine.AllObjects().size();
    // Goes on from i = 10, so the movement continues at the same pace without a jump.
    for (int i = 10; i < 20; ++i) {
        shot->transform()->SetPosition({0, 0, 0.1f * float(i)});
        engine.Step(1, 0.05f);
    }
    EXPECT_EQ(engine.AllObjects().size(), objects) << "a trail makes no objects as it goes";
    ASSERT_EQ(SceneRenderList::Get().trails.size(), 2u) << "both built shots are listed for the scene pass";
    // 0.25 s is longer than the three copies last at 0.05 s each, so even the newest one has gone.
    for (int i = 0; i < 5; ++i) engine.Step(1, 0.05f);  // standing still
    EXPECT_EQ(trail->shownCount(), 0);
    shot->transform()->SetPosition({0, 0, 3});
    engine.Step(2, 0.05f);
    EXPECT_GT(trail->shownCount(), 0);
    shot->SetActive(false);  // back in its pool
    // The copies go at once, without a step, so a shot taken into use again does not start with
    // its old trail.
    EXPECT_EQ(trail->shownCount(), 0);
    EXPECT_EQ(SceneRenderList::Get().trails.size(), 1u) << "an inactive shot leaves the scene pass's list";
}

TEST_F(ModelDocumentTest, ARunNobodySeesKeepsNoTrail) {
    // The document and the movement are those of the test above, where three copies were showing
    // after the same ten frames. Only this setting differs, so the empty trail comes from it.
    engine.SetPresentsFrames(false);
    auto doc = Parse(R"({"meshes": {"glow": {"shape": "sphere", "radius": 0.2}},
      "root": {"name": "Shot", "children": [{"name": "Glow", "mesh": "glow",
        "components": [{"type": "Afterimages", "count": 3, "every": 0.05, "shrink": 0.5, "color": [0.2, 0.6, 1, 0.8]}]}]}})");
    GameObject* shot = doc->Build();
    auto* trail = shot->GetComponentInChildren<Afterimages>();
    ASSERT_NE(trail, nullptr) << "the part is built as the model says";
    for (int i = 0; i < 10; ++i) {
        shot->transform()->SetPosition({0, 0, 0.1f * float(i)});
        engine.Step(1, 0.05f);
    }
    EXPECT_EQ(trail->shownCount(), 0);
    // The trail is not listed for the scene pass either, although its object is active.
    EXPECT_TRUE(SceneRenderList::Get().trails.empty());
}

}  // namespace

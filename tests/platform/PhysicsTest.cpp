// Trigger contacts after the fixed step, and layer-masked ray casts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Transform.h"

using namespace corvane::platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Writes "<tag>><other object>" for every contact; optionally acts on it.
struct Toucher : Component {
    // Not owned. Each hook writes through this pointer, so the vector has to stay alive as long as
    // the component can still be called.
    std::vector<std::string>* log;
    std::string tag;
    // Left empty by default, in which case the contact is only logged. Tests set it after the
    // component has been added, through the pointer that Listen returns.
    std::function<void(Toucher&, Collider*)> onEnter;
    Toucher(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnTriggerEnter(Collider* other) override {
        log->push_back(tag + ">" + other->gameObject()->name());
        // Runs after the entry is written, so a contact is on record even when the callback
        // destroys or deactivates one of the two objects.
        if (onEnter) onEnter(*this, other);
    }
};

// Stands between two listeners on one object, to show that its exception stops neither the other
// handlers nor the step.
struct Thrower : Component {
    void OnTriggerEnter(Collider*) override { throw std::runtime_error("handler failed"); }
};

// Shared scene for the tests: helpers build objects with colliders, Listen attaches a logging
// component, FixedStep runs the engine, and Take hands over what was logged since the last call. A
// test that skips Take after a step finds the older entries mixed into its next expectation.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().SetConsole(false);
        // These names must exist before Obj looks up "Enemy" or "Bullet". The tests also use the
        // numbers directly, as 1 << 6 or SetLayer(7), so the name and number pairs must stay as
        // they are.
        engine.SetLayerName(6, "Enemy");
        engine.SetLayerName(7, "Bullet");
    }

    GameObject* Obj(const std::string& name, Vector3 pos, const char* layer = "Default") {
        auto* go = GameObject::Create(name);
        // Position and layer are set before Sphere and Box add the collider, so the collider
        // starts out in its final place.
        go->transform()->SetPosition(pos);
        go->SetLayer(engine.NameToLayer(layer));
        return go;
    }
    GameObject* Sphere(const std::string& name, Vector3 pos, float r, const char* layer = "Default") {
        auto* go = Obj(name, pos, layer);
        go->AddComponent<SphereCollider>(r);
        return go;
    }
    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, const char* layer = "Default") {
        auto* go = Obj(name, pos, layer);
        go->AddComponent<BoxCollider>(size);
        return go;
    }
    // An empty tag means the object's own name. Explicit tags are needed when two listeners sit on
    // one object, such as "a1" and "a2".
    Toucher* Listen(GameObject* go, const std::string& tag = "") {
        return go->AddComponent<Toucher>(&log, tag.empty() ? go->name() : tag);
    }
    void FixedStep(int n = 1) {
        // Each frame is given exactly one fixed delta, so n calls advance the physics by n steps
        // and a test can reason about single passes.
        for (int i = 0; i < n; ++i) engine.Frame(Engine::kFixedDeltaTime);
    }
    // Returns the entries and leaves the log empty in one move, so the next expectation sees only
    // newer contacts.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    // Members are destroyed in reverse order of declaration, so swapping these two would leave the
    // listeners with a dangling pointer during engine teardown.
    std::vector<std::string> log;  // outlives the engine, whose teardown still runs hooks
    Engine engine{3};
};

TEST_F(PhysicsTest, EnterReachesEveryComponentOfBothSidesOnceUntilTheySeparate) {
    auto* a = Sphere("a", {0, 0, 0}, 0.5f);
    // The left face of b is at 0.9 - 0.5 = 0.4, inside a's reach of 0.5, so the two overlap by
    // 0.1.
    auto* b = Box("b", {0.9f, 0, 0}, {1, 1, 1});
    Sphere("far", {5, 0, 0}, 0.5f);
    Listen(a, "a1");
    a->AddComponent<Thrower>();  // a failing handler is logged and the others still run
    Listen(a, "a2");
    Listen(b);

    FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("a1>b", "a2>b", "b>a"));
    // The count is of collider pairs, not callbacks: three entries were logged, but a and b make
    // one overlap.
    EXPECT_EQ(Physics::world().overlapCount(), 1);
    // The pair still overlaps in these steps, and a lasting overlap must not be reported again.
    FixedStep(3);
    EXPECT_THAT(Take(), IsEmpty());

    b->transform()->SetPosition({3, 0, 0});
    // A step has to run while they are apart. Without it the physics would not see the separation,
    // and the return would not count as a new contact.
    FixedStep();
    EXPECT_THAT(Take(), IsEmpty());
    b->transform()->SetPosition({0.9f, 0, 0});
    FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("a1>b", "a2>b", "b>a"));
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersTakeNoPartAndComeBackAsNewContacts) {
    auto* parent = Obj("parent", {0, 0, 0});
    auto* a = Sphere("a", {0, 0, 0}, 0.5f);
    a->transform()->SetParent(parent->transform());
    auto* b = Sphere("b", {0.5f, 0, 0}, 0.5f);
    Listen(a);
    Listen(b);
    // Only the parent is switched off. The object a is still active in itself, so this checks that
    // inactivity is inherited down the hierarchy.
    parent->SetActive(false);
    FixedStep(2);
    EXPECT_THAT(Take(), IsEmpty());

    parent->SetActive(true);
    FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("a>b", "b>a"));

    // Still overlapping throughout: each way of leaving and coming back is a new contact.
    auto* bc = b->GetComponent<Collider>();
    // Here the object stays active and only its collider drops out, which must end the contact
    // just as deactivating the object does.
    bc->SetEnabled(false);
    FixedStep();
    EXPECT_THAT(Take(), IsEmpty());
    bc->SetEnabled(true);
    FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("a>b", "b>a"));

    a->SetActive(false);
    a->SetActive(true);  // within one frame, between two passes
    // The pair overlapped in the last pass and overlaps in this one, so comparing the two passes
    // alone would show no change. The brief deactivation must still end the old contact and give a
    // new enter.
    FixedStep();
    EXPECT_THAT(Take(), UnorderedElementsAre("a>b", "b>a"));
    // Guards against a collider being registered twice after all the switching off and on: there
    // are two spheres, so two colliders.
    EXPECT_EQ(Physics::world().colliderCount(), 2);
}

TEST_F(PhysicsTest, ShapesOverlapExactlyInWorldSpace) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> setupB;  // b starts as a plain object at the origin
        bool touch;
    };
    // Builds a placement step for a case. Angles are in degrees, and the values are captured by
    // copy because the returned lambda runs long after this call has ended.
    auto place = [](Vector3 p, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
        return [=](GameObject* go) {
            go->transform()->SetPosition(p);
            go->transform()->SetEulerAngles(euler);
            go->transform()->SetLocalScale(scale);
        };
    };
    // Places the object first and then adds the sphere. Against a's face at x 0.5, radius 0.3
    // reaches 0.49 from 0.79 but only 0.51 from 0.81. Under scale {1, 1, 2} radius 0.5 becomes 1,
    // so from 1.45 it reaches 0.45 and touches.
    auto sphere = [](float r, std::function<void(GameObject*)> at) {
        return [=](GameObject* go) {
            at(go);
            go->AddComponent<SphereCollider>(r);
        };
    };
    // The centre is an offset in the object's own frame, so scale applies to it. An offset of 0.4
    // at scale 2 puts the centre at 0.8 with half size 0.2, starting at 0.6 and missing; unscaled
    // it starts at 0.3 and touches.
    auto box = [](Vector3 size, std::function<void(GameObject*)> at, Vector3 center = {}) {
        return [=](GameObject* go) {
            at(go);
            go->AddComponent<BoxCollider>(size, center);
        };
    };
    // a: a unit box at the origin.
    const std::vector<Case> cases = {
        {"sphere on a face", sphere(0.3f, place({0.79f, 0, 0})), true},
        {"sphere off a face", sphere(0.3f, place({0.81f, 0, 0})), false},
        {"sphere in the corner gap of the boxes", sphere(0.3f, place({0.75f, 0.75f, 0})), false},
        {"sphere at the corner", sphere(0.3f, place({0.7f, 0.7f, 0})), true},
        {"sphere radius grows with the largest scale", sphere(0.5f, place({1.45f, 0, 0}, {}, {1, 1, 2})), true},
        {"turned box, diagonal gap", box({1, 1, 1}, place({1, 0, 1}, {0, 45, 0})), false},
        {"turned box, corner in", box({1, 1, 1}, place({1.15f, 0, 0}, {0, 45, 0})), true},
        {"flat box turned about x lies along z", box({0.2f, 2, 0.2f}, place({0, 0, 1.45f}, {90, 0, 0})), true},
        {"flat box turned about x is thin in y", box({0.2f, 2, 0.2f}, place({0, 0.65f, 0}, {90, 0, 0})), false},
        {"box centre offset", box({1, 1, 1}, place({0, 0, 0}), {0, 0, 1.4f}), false},
        {"box centre offset, nearer", box({1, 1, 1}, place({0, 0, 0}), {0, 0, 0.9f}), true},
        {"box centre offset is scaled", box({0.2f, 0.2f, 0.2f}, place({0, 0, 0}, {}, {2, 2, 2}), {0, 0, 0.4f}), false},
        {"box centre offset, unscaled", box({0.2f, 0.2f, 0.2f}, place({0, 0, 0}), {0, 0, 0.4f}), true},
    };
    // The corner cases need real distances, not bounding boxes. From (0.75, 0.75) to the corner
    // (0.5, 0.5) is 0.354, beyond radius 0.3; from (0.7, 0.7) it is 0.283. The turned box at (1,
    // 0, 1) is 1.414 away along the diagonal, where a reaches 0.707 and b 0.5, leaving a gap
    // although their axis-aligned bounds overlap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = Box("a", {0, 0, 0}, {1, 1, 1});
        auto* b = Obj("b", {0, 0, 0});
        c.setupB(b);
        // Only a listens, so a non-empty log means exactly that the two shapes touched.
        Listen(a);
        FixedStep();
        EXPECT_EQ(!Take().empty(), c.touch);
        // Both go at once, so no collider from this case can touch the objects of the next one.
        GameObject::DestroyImmediate(a);
        GameObject::DestroyImmediate(b);
    }
}

TEST_F(PhysicsTest, ChildColliderFollowsItsParent) {
    auto* parent = Obj("parent", {5, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = Box("child", {0, 0, 0}, {1, 1, 1});
    // With false the child keeps its local values instead of its world ones, so the parent's scale
    // of 2 doubles the box. The local x of 0.5 then lands at 5 + 0.5 * 2 = 6.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0.5f, 0, 0});  // world box spans x 5 to 7
    // Reaches x 5.1, just inside the box that starts at 5.
    auto* probe = Sphere("probe", {4.8f, 0, 0}, 0.3f);
    Listen(probe);
    FixedStep();
    EXPECT_THAT(Take(), ElementsAre("probe>child"));
    parent->transform()->SetPosition({5.2f, 0, 0});  // moving the parent alone separates them
    FixedStep();
    // The box began at 5.2 in the last step, clear of the probe's 5.1. A second enter on the way
    // back proves that the separation was noticed, although the child itself was not touched.
    parent->transform()->SetPosition({5, 0, 0});
    FixedStep();
    EXPECT_THAT(Take(), ElementsAre("probe>child"));
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitOnTheMaskedLayers) {
    const int enemy = 1 << 6;
    ASSERT_EQ(engine.GetMask({"Enemy"}), enemy);
    Box("wall", {0, 0, 1}, {1, 1, 1});
    auto* shot = Sphere("shot", {0, 0, 3}, 0.5f, "Bullet");
    auto* near = Box("near", {0, 0, 6}, {1, 1, 1}, "Enemy");
    Sphere("far", {0, 0, 8}, 0.5f, "Enemy");

    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must come back in world units, 6 - 0.5 =
    // 5.5, and not as a multiple of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, enemy, hit));  // past the wall and the shot
    EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-5f);
    // The normal points out of the surface, back towards the ray's origin.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.transform->gameObject()->name(), "wall");
    // The shift binds tighter than the bitwise or, so this mask holds layers 6 and 7. The wall on
    // the default layer is still skipped, and the shot is met at 3 - 0.5 = 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy | 1 << 7, hit));
    EXPECT_EQ(hit.transform, shot->transform());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);

    // maxDistance is inclusive; -z, a zero direction and a ray from inside find nothing there.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.49f, enemy));
    // The near face lies at exactly 5.5, so this passes only while the limit itself counts as a
    // hit.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.5f, enemy));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, enemy));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, enemy));
    // The ray starts at the centre of "near", which is therefore not reported. The next surface is
    // that of "far", at 8 - 0.5 - 6 = 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_EQ(hit.transform->gameObject()->name(), "far");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);

    // A slanted ray onto a sphere.
    Sphere("side", {3, 0, 3}, 0.5f, "Enemy");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 1}, 100, enemy, hit));
    EXPECT_EQ(hit.transform->gameObject()->name(), "side");
    // The ray runs through the sphere's centre, which is the square root of 18, about 4.243, away,
    // so the surface is met at about 3.743.
    EXPECT_NEAR(hit.distance, std::sqrt(18.0f) - 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
}

TEST_F(PhysicsTest, RaycastSeesTheSceneAsItIsNow) {
    const int enemy = 1 << 6;
    auto* e = Box("e", {0, 0, 6}, {1, 1, 1}, "Enemy");
    auto* other = Sphere("other", {0, 0, 3}, 0.5f, "Bullet");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);

    // The changes from here on are queried without a step, so the ray cast must pick up new
    // transforms, sizes, activity and layers by itself. The near face is now at 2 - 0.5 = 1.5.
    e->transform()->SetPosition({0, 0, 2});  // no frame in between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    // The half size along z becomes 1.5, which brings the near face to 2 - 1.5 = 0.5.
    e->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
    e->transform()->SetEulerAngles({0, 90, 0});  // the long side now lies along x
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    e->transform()->SetEulerAngles({0, 45, 0});  // the ray now meets a vertical edge, 1.5 out
    e->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    // A unit box turned by 45 degrees shows the ray an edge half a diagonal, 0.707, before its
    // centre, so the hit is expected at about 2.293.
    e->transform()->SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_NEAR(hit.distance, 3 - std::sqrt(0.5f), 1e-5f);

    e->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy));
    // The layer is changed on a collider that already exists, and the mask test must use the new
    // value at once.
    other->SetLayer(6);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy, hit));
    EXPECT_EQ(hit.transform, other->transform());
    other->SetLayer(7);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, enemy));
}

// A projectile returns itself on its first hit, as the game's projectiles do (to the pool, or destroyed).
TEST_F(PhysicsTest, ASideThatLeavesInItsHandlerStillReachesTheOtherSideButNoLaterPair) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        auto* shot = Sphere("shot", {0, 0, 0}, 1.0f, "Bullet");
        // The right face is at -0.7 and e2's left face at 0.7, both inside the shot's radius of 1,
        // so two pairs are due in the same step.
        auto* e1 = Box("e1", {-1.2f, 0, 0}, {1, 1, 1}, "Enemy");
        auto* e2 = Box("e2", {1.2f, 0, 0}, {1, 1, 1}, "Enemy");
        Listen(e1);
        Listen(e2);
        // The shot leaves during its first contact, while its second pair is still waiting to be
        // reported.
        Listen(shot)->onEnter = [destroy](Toucher& self, Collider*) {
            if (destroy) GameObject::Destroy(self.gameObject());
            else self.gameObject()->SetActive(false);
        };
        FixedStep();
        auto got = Take();
        // Has to be an assertion that stops the test, since the next line reads got[0] and got[1].
        ASSERT_EQ(got.size(), 2u);
        // Either enemy may be handled first, so the one that was hit is read from the log. Both
        // entries must then concern that same enemy.
        const std::string hitOne = got[0] == "shot>e1" || got[1] == "shot>e1" ? "e1" : "e2";
        EXPECT_THAT(got, UnorderedElementsAre("shot>" + hitOne, hitOne + ">shot"));
        // A shot already passed to Destroy must not be destroyed a second time. The deactivated
        // one still exists and would otherwise stay behind for the next round.
        if (!destroy) GameObject::DestroyImmediate(shot);
        GameObject::DestroyImmediate(e1);
        GameObject::DestroyImmediate(e2);
    }
}

TEST_F(PhysicsTest, ObjectsDestroyedAtOnceInAHandlerGetNoCallbacks) {
    auto* killer = Sphere("killer", {0, 0, 0}, 2.0f);
    std::vector<GameObject*> victims;
    for (int i = 0; i < 4; ++i) {
        // The centres are at -0.45, -0.15, 0.15 and 0.45. With radius 0.4 neighbours overlap each
        // other as well as the killer, so pairs among victims are pending when the first one dies.
        victims.push_back(Sphere("v" + std::to_string(i), {0.3f * float(i) - 0.45f, 0, 0}, 0.4f));
        Listen(victims.back());
    }
    // Destroys the other object in the middle of the callbacks, so later pairs in the same pass
    // may refer to an object that is already gone.
    Listen(killer)->onEnter = [](Toucher&, Collider* other) { GameObject::DestroyImmediate(other->gameObject()); };
    FixedStep();
    auto got = Take();
    // Each victim is killed once, says nothing after it, and the pairs among victims die with them.
    std::set<std::string> dead;
    int kills = 0;
    for (const std::string& line : got) {
        const std::string who = line.substr(0, line.find('>'));
        const std::string whom = line.substr(line.find('>') + 1);
        EXPECT_FALSE(dead.count(who)) << line;
        EXPECT_FALSE(dead.count(whom)) << line;
        if (who == "killer") {
            // The killer's entry is written before its callback destroys the victim, so the name
            // becomes dead only after its own line has been checked.
            dead.insert(whom);
            ++kills;
        }
    }
    EXPECT_EQ(kills, 4);
    EXPECT_EQ(Physics::world().colliderCount(), 1);
    FixedStep();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotTouch) {
    // Concerns only bullets against bullets; enemies against bullets must keep working, as s1 and
    // e show.
    Physics::IgnoreLayerCollision(7, 7);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 7));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 7));
    auto* s1 = Sphere("s1", {0, 0, 0}, 0.5f, "Bullet");
    Sphere("s2", {0.5f, 0, 0}, 0.5f, "Bullet");
    Sphere("e", {-0.5f, 0, 0}, 0.5f, "Enemy");
    Listen(s1);
    FixedStep();
    EXPECT_THAT(Take(), ElementsAre("s1>e"));
    Physics::IgnoreLayerCollision(7, 7, false);
    // The spheres s1 and s2 overlapped all along, so lifting the rule starts a new contact. The
    // one with e continues and is not repeated.
    FixedStep();
    EXPECT_THAT(Take(), ElementsAre("s1>s2"));
}

// The broadphase against a brute-force reference: spheres, boxes and boxes turning about y that move,
// jump, appear and vanish; every step's enters and a fan of rays must match. Turned boxes live on a
// layer of their own that touches only spheres, which keeps the reference simple.
// Layer rules: turned boxes (10) touch only spheres (8, 9), so the turned boxes are a layer that
// ignores itself, alone (as the stage's projectiles are); then beside a second such layer that they
// touch (spheres on 8), and one that they do not (boxes on 6). The sweep walks a lone self-ignoring
// layer differently.
struct LayerRules {
    // Each pair is handed to IgnoreLayerCollision as two layer numbers; a pair of equal numbers
    // makes a layer ignore itself.
    std::vector<std::pair<int, int>> ignored;
};

TEST_F(PhysicsTest, MatchesBruteForceOnAChangingScene) {
    constexpr int kTurnedLayer = 10;
    const LayerRules cases[] = {
        {{{kTurnedLayer, 6}, {kTurnedLayer, 7}, {kTurnedLayer, kTurnedLayer}}},
        {{{kTurnedLayer, 6}, {kTurnedLayer, 7}, {kTurnedLayer, kTurnedLayer}, {8, 8}}},
        {{{kTurnedLayer, 6}, {kTurnedLayer, 7}, {kTurnedLayer, kTurnedLayer}, {6, 6}}},
    };
    for (const LayerRules& rules : cases) {
        // Ignore rules stay set until they are cleared, so each case first allows all 32 by 32
        // combinations again.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
        for (auto [a, b] : rules.ignored) Physics::IgnoreLayerCollision(a, b);
        struct Body {
            GameObject* go;
            bool sphere, turned;
            Vector3 half;  // box half size, or radius in x
        };
        Random& rnd = engine.random();
        std::vector<Body> bodies;
        for (int i = 0; i < 160; ++i) {
            // Gives 80 spheres, 40 turned boxes and 40 aligned boxes out of 160.
            const bool sphere = i % 2 == 0, turned = i % 4 == 1;
            const Vector3 at{rnd.Range(-3.0f, 3.0f), rnd.Range(0.0f, 2.0f), rnd.Range(0.0f, 30.0f)};
            auto* go = Obj("o" + std::to_string(i), at);
            // The term i % 3 % 2 yields 0, 1, 0 in turn, so spheres are spread over layers 8 and 9
            // and aligned boxes over 6 and 7. For example, i = 4 gives layer 9.
            go->SetLayer(sphere ? 8 + i % 3 % 2 : turned ? kTurnedLayer : 6 + i % 3 % 2);
            Body b{go, sphere, turned, {}};
            if (sphere) {
                const float r = rnd.Range(0.1f, 0.6f);
                go->AddComponent<SphereCollider>(r);
                b.half = {r, r, r};
            } else {
                const Vector3 size{rnd.Range(0.1f, 1.5f), rnd.Range(0.1f, 1.5f), rnd.Range(0.1f, 1.5f)};
                go->AddComponent<BoxCollider>(size);
                b.half = size * 0.5f;
                if (turned) go->transform()->SetEulerAngles({0, rnd.Range(0.0f, 90.0f), 0});
            }
            go->AddComponent<Toucher>(&log, go->name());
            bodies.push_back(b);
        }
        // The reference answer for one pair, worked out from the current transforms alone. It
        // relies on the bodies having no scale.
        auto overlap = [](const Body& a, const Body& b) {
            if (Physics::GetIgnoreLayerCollision(a.go->layer(), b.go->layer())) return false;
            const Vector3 pa = a.go->transform()->position(), pb = b.go->transform()->position();
            if (a.sphere && b.sphere) return (pa - pb).sqrMagnitude() <= (a.half.x + b.half.x) * (a.half.x + b.half.x);
            // This plain comparison along the axes holds only for unturned boxes. All three rule
            // sets ignore layer 10 against 6, 7 and 10, so no pair with a turned box gets here.
            if (!a.sphere && !b.sphere)
                return std::fabs(pa.x - pb.x) <= a.half.x + b.half.x && std::fabs(pa.y - pb.y) <= a.half.y + b.half.y &&
                       std::fabs(pa.z - pb.z) <= a.half.z + b.half.z;
            const Body& s = a.sphere ? a : b;
            const Body& x = a.sphere ? b : a;
            // The sphere's centre in the box's own frame, against the box's extent there.
            const Vector3 c = x.go->transform()->InverseTransformPoint(s.go->transform()->position());
            // Clamping gives the point of the box nearest to the sphere's centre. A centre inside
            // the box is its own nearest point, which makes the distance zero and counts as
            // touching.
            const Vector3 q{std::clamp(c.x, -x.half.x, x.half.x), std::clamp(c.y, -x.half.y, x.half.y),
                            std::clamp(c.z, -x.half.z, x.half.z)};
            return (c - q).sqrMagnitude() <= s.half.x * s.half.x;
        };
        // Leaves out layer 10, so the reference for rays can treat each box as aligned with the
        // axes.
        constexpr int kRayMask = 1 << 6 | 1 << 8;  // aligned boxes and spheres
        std::set<std::pair<int, int>> before;
        size_t enters = 0, rayHits = 0, nearYes = 0, nearNo = 0;
        for (int step = 0; step < 40; ++step) {
            for (size_t i = 0; i < bodies.size(); ++i) {
                GameObject* go = bodies[i].go;
                const float roll = rnd.Value();
                // About 3 in 100 rolls switch a body on or off and 2 in 100 make it jump;
                // otherwise it drifts, mostly towards greater z, so that pairs keep forming and
                // parting.
                if (roll < 0.03f) go->SetActive(!go->activeSelf());
                else if (roll < 0.05f) go->transform()->SetPosition({rnd.Range(-3.0f, 3.0f), 1, rnd.Range(0.0f, 30.0f)});
                else go->transform()->SetPosition(go->transform()->position() +
                                                  Vector3{rnd.Range(-0.1f, 0.1f), 0, rnd.Range(-0.05f, 0.3f)});
                if (bodies[i].turned) go->transform()->Rotate({0, rnd.Range(-10.0f, 10.0f), 0});
            }
            std::set<std::pair<int, int>> now;
            std::multiset<std::string> expected;
            for (int i = 0; i < int(bodies.size()); ++i)
                for (int j = i + 1; j < int(bodies.size()); ++j) {
                    if (!bodies[i].go->activeInHierarchy() || !bodies[j].go->activeInHierarchy()) continue;
                    if (!overlap(bodies[i], bodies[j])) continue;
                    // Recorded before the test for an old pair below; otherwise a lasting contact
                    // would drop out of the set and be expected again one step later.
                    now.insert({i, j});
                    if (before.count({i, j})) continue;
                    expected.insert(bodies[i].go->name() + ">" + bodies[j].go->name());
                    expected.insert(bodies[j].go->name() + ">" + bodies[i].go->name());
                }
            FixedStep();
            auto got = Take();
            // A multiset ignores the order of callbacks but still catches one that is delivered
            // twice.
            EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), expected) << "step " << step;
            enters += got.size();
            before = now;  // an inactive body has no pairs, so coming back is new

            // Rays on the Enemy layer from random points, against the same reference.
            for (int r = 0; r < 20; ++r) {
                const Vector3 o{rnd.Range(-3.0f, 3.0f), rnd.Range(0.0f, 2.0f), rnd.Range(-2.0f, 30.0f)};
                const float yaw = rnd.Range(-3.14f, 3.14f);
                const Vector3 d{std::sin(yaw), rnd.Range(-0.2f, 0.2f), std::cos(yaw)};
                // The direction passed to the ray cast is not of unit length. The reference uses
                // the normalized one, so its t values are distances.
                const Vector3 u = d.normalized();
                // Starting at the ray's maximum length makes the same comparison enforce both the
                // limit and the nearest hit.
                float bestT = 12;
                int bestI = -1;
                for (int i = 0; i < int(bodies.size()); ++i) {
                    const Body& b = bodies[i];
                    if (!b.go->activeInHierarchy() || !((kRayMask >> b.go->layer()) & 1)) continue;
                    const Vector3 c = b.go->transform()->position();
                    float t = -1;
                    if (b.sphere) {
                        const Vector3 m = o - c;
                        const float bb = Vector3::Dot(m, u), cc = m.sqrMagnitude() - b.half.x * b.half.x;
                        // The smaller root of t² + 2·bb·t + cc = 0, taken only when the origin is
                        // outside and the ray does not lead away. With a centre 3 ahead and radius
                        // 0.5, bb is -3 and cc is 8.75, so t = 3 - 0.5 = 2.5.
                        if (cc > 0 && bb <= 0 && bb * bb - cc >= 0) t = -bb - std::sqrt(bb * bb - cc);
                    } else {
                        // The ray is inside the box where its intervals along the three axes
                        // overlap: lo is the latest entry and hi the earliest exit.
                        float lo = -1e30f, hi = 1e30f;
                        const float oc[3] = {o.x - c.x, o.y - c.y, o.z - c.z}, dv[3] = {u.x, u.y, u.z};
                        const float h[3] = {b.half.x, b.half.y, b.half.z};
                        bool inside = true;
                        for (int k = 0; k < 3; ++k) {
                            inside = inside && std::fabs(oc[k]) <= h[k];
                            float t1 = (-h[k] - oc[k]) / dv[k], t2 = (h[k] - oc[k]) / dv[k];
                            // A ray running in the negative direction meets the far face first, so
                            // the two values have to be put in order.
                            if (t1 > t2) std::swap(t1, t2);
                            lo = std::max(lo, t1);
                            hi = std::min(hi, t2);
                        }
                        // An origin inside the box gives no hit, and a negative hi means the box
                        // lies behind the ray.
                        if (!inside && lo <= hi && hi >= 0) t = lo;
                    }
                    if (t >= 0 && t <= bestT) {
                        bestT = t;
                        bestI = i;
                    }
                }
                RaycastHit hit;
                const bool found = Physics::Raycast(o, d, 12, kRayMask, hit);
                ASSERT_EQ(found, bestI >= 0) << "step " << step << " ray " << r;
                // The shortcut a fan of rays asks first: "no box near" must mean every ray that short
                // misses, and it must say so whenever the nearest box is plainly out of reach.
                ASSERT_TRUE(!found || Physics::AnyBoxWithin(o, 12, kRayMask)) << "step " << step << " ray " << r;
                for (float radius : {0.5f, 2.0f, 12.0f}) {
                    float nearest = 1e30f;
                    for (const Body& b : bodies) {
                        if (!b.go->activeInHierarchy() || !((kRayMask >> b.go->layer()) & 1)) continue;
                        const Vector3 c = b.go->transform()->position();
                        // The gap along each axis from the point to the body's bounds, zero where
                        // they overlap. Spheres are measured by the cube around them, which can be
                        // nearer than the sphere itself.
                        const Vector3 g{std::max(std::fabs(o.x - c.x) - b.half.x, 0.0f),
                                        std::max(std::fabs(o.y - c.y) - (b.sphere ? b.half.x : b.half.y), 0.0f),
                                        std::max(std::fabs(o.z - c.z) - (b.sphere ? b.half.x : b.half.z), 0.0f)};
                        nearest = std::min(nearest, g.magnitude());
                    }
                    const bool near = Physics::AnyBoxWithin(o, radius, kRayMask);
                    // Between radius - 0.001 and radius + 0.01 either answer is accepted, so that
                    // rounding or slightly enlarged bounds do not fail the test.
                    if (nearest < radius - 1e-3f) {
                        EXPECT_TRUE(near) << "step " << step << " radius " << radius;
                    } else if (nearest > radius + 1e-2f) {
                        EXPECT_FALSE(near) << "step " << step << " radius " << radius;
                    }
                    (near ? nearYes : nearNo) += 1;
                }
                if (found) {
                    ++rayHits;
                    // Compares the distance and not the collider, so two bodies at almost the same
                    // distance may be chosen differently.
                    EXPECT_NEAR(hit.distance, bestT, 1e-3f);
                    EXPECT_NEAR((hit.point - (o + u * hit.distance)).magnitude(), 0.0f, 1e-3f);
                }
            }
        }
        EXPECT_GT(enters, 200u);  // the scene really churns
        EXPECT_GT(rayHits, 100u);
        EXPECT_GT(nearYes, 100u);  // both answers are really asked for
        EXPECT_GT(nearNo, 100u);
        for (const Body& b : bodies) GameObject::DestroyImmediate(b.go);
        // Runs a step on the emptied scene and drops whatever is in the log, so the next rule set
        // starts without old entries.
        FixedStep();
        Take();
    }
}

}  // namespace

// Objects, components, lifecycle hooks, handles and the frame order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Routine.h"

using namespace corvane::platform;

namespace {

// Drives a headless Engine frame by frame and judges it by what its components record. Recorder
// appends its id and the hook name to a log the test owns, and tests clear that log between
// actions so that each expectation covers one stretch of time. GameObject's static calls take no
// engine, so a test that builds an inner Engine works on that one until it goes. Later parts cover
// destruction and scene loads, the clock, routines and random numbers, and then compare the frame
// phases with a simple rule on a randomly changing scene.
struct Recorder : Component {
    uint8_t FramePhases() const override { return kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase; }
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void FixedUpdate() override { log->push_back(id + ".FixedUpdate"); }
    void Update() override { log->push_back(id + ".Update"); }
    void LateUpdate() override { log->push_back(id + ".LateUpdate"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().SetConsole(false); }
    // Members are destroyed in reverse order of declaration, so log has to stay above engine.
    // Swapped, the OnDisable and OnDestroy of leftover objects would write into a dead vector.
    std::vector<std::string> log;  // outlives the engine, whose teardown still runs hooks
    Engine engine{7};
};

TEST_F(ObjectsTest, HooksRunInLifecycleOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log, "r");
    // On an active object AddComponent runs Awake and OnEnable before it returns, while Start
    // waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    // 0.02 s is exactly one fixed step, so each hook shows up once.
    engine.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    log.clear();
    GameObject::Destroy(go);
    EXPECT_EQ(log.size(), 0u);  // deferred
    // A frame of zero length adds no time and so runs no fixed step, yet Update and LateUpdate
    // still run before the queued destroy is carried out.
    engine.Frame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectsTest, InactiveObjectDefersAwakeAndSkipsUpdates) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // activeSelf is the object's own flag, whereas activeInHierarchy also depends on its
    // ancestors. Switching the parent off changes just the second for the child.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    child->AddComponent<Recorder>(&log, "c");
    engine.Step(2);
    EXPECT_TRUE(log.empty());
    // The held-back Awake and OnEnable run inside SetActive itself, without a frame in between.
    // Start is absent from the log because no frame has followed yet.
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(ObjectsTest, RefReadsEmptyAfterDestroyEvenWhenSlotIsReused) {
    auto* a = GameObject::Create("a");
    auto* comp = a->AddComponent<Recorder>(&log, "a");
    Ref<GameObject> ra(a);
    Ref<Recorder> rc(comp);
    GameObject::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    auto* b = GameObject::Create("b");  // likely reuses a's slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));

    // Many generations through the same few slots: every old handle stays empty, and a handle
    // converted to a base type follows its target the same way.
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 50; ++i) {
        auto* g = GameObject::Create("g");
        // The handles are kept until all 50 rounds are over. One that remembered just its slot
        // would come alive again as soon as a later object moved in.
        old.emplace_back(g);
        GameObject::DestroyImmediate(g);
    }
    for (auto& r : old) EXPECT_FALSE(r);
    auto* rec = b->AddComponent<Recorder>(&log, "b");
    // The handle to the base type is a separate object from the temporary it is built from, so it
    // has to notice the destruction by itself.
    Ref<Component> base = Ref<Recorder>(rec);
    GameObject::Destroy(b);
    EXPECT_TRUE(base);  // until the end of the frame
    EXPECT_TRUE(b->IsDestroying());
    engine.Frame(0.01f);
    EXPECT_FALSE(base);
}

TEST_F(ObjectsTest, RefFromAnEarlierEngineIsEmpty) {
    // Declared outside the inner scope so that the handle outlasts the engine whose object it
    // names. Reading it afterwards must give empty, not touch freed storage.
    Ref<GameObject> old;
    {
        Engine inner;
        old.Reset(GameObject::Create("x"));
        EXPECT_TRUE(old);
    }
    EXPECT_FALSE(old);
}

TEST_F(ObjectsTest, ParentingKeepsOrResetsWorldPosition) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c");
    c->transform()->SetPosition({12, 0, 0});
    // Passing true keeps the world position and works out a new local one: (12 - 10) / 2 = 1 under
    // a parent at 10 with scale 2.
    c->transform()->SetParent(p->transform(), true);
    EXPECT_NEAR(c->transform()->position().x, 12, 1e-5);
    EXPECT_NEAR(c->transform()->localPosition().x, 1, 1e-5);
    auto* d = GameObject::Create("d");
    d->transform()->SetLocalPosition({1, 0, 0});
    // Passing false keeps the local position, so the world position follows from the parent: 10 +
    // 2 * 1 = 12.
    d->transform()->SetParent(p->transform(), false);
    EXPECT_NEAR(d->transform()->position().x, 12, 1e-5);
    // The child's offset of 1 is scaled to 2 along +x, and the quarter turn about y carries it to
    // -z, hence z = -2.
    p->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(d->transform()->position().z, -2, 1e-4);  // +x rotated by 90 deg about y
}

TEST_F(ObjectsTest, SceneClearKeepsSurvivorsAndFindWorks) {
    auto* keep = GameObject::Create("keep");
    GameObject::KeepAcrossScenes(keep);
    auto* gone = GameObject::Create("gone");
    gone->SetTag("Enemy");
    gone->AddComponent<Recorder>(&log, "g");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), gone);
    // Adding the recorder to an active object has already logged its Awake and OnEnable, so the
    // log is not empty here and the component itself is what the search must return.
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), log.empty() ? nullptr : gone->GetComponent<Recorder>());
    // Takes effect before it returns: the searches below run without a frame in between.
    engine.ClearScene();
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(GameObject::Find("gone"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
}

// The engine names layer 0 only; whatever else a program calls its layers, it says so itself.
TEST_F(ObjectsTest, LayerTableHoldsOnlyWhatTheProgramNames) {
    EXPECT_EQ(engine.LayerToName(0), Engine::kDefaultLayerName);
    for (int layer = 1; layer < 32; ++layer) EXPECT_EQ(engine.LayerToName(layer), "") << "layer " << layer;
    EXPECT_EQ(engine.NameToLayer("Water"), -1);
    // The unnamed layers read as an empty string, but looking up an empty name must not match one
    // of them.
    EXPECT_EQ(engine.NameToLayer(""), -1);

    engine.SetLayerName(6, "Target");
    engine.SetLayerName(31, "Last");
    engine.SetLayerName(32, "Beyond");  // out of range: ignored
    EXPECT_EQ(engine.NameToLayer("Target"), 6);
    EXPECT_EQ(engine.LayerToName(31), "Last");
    EXPECT_EQ(engine.NameToLayer("Beyond"), -1);
    // An unknown name adds no bit. Its lookup gives -1, which must not be used as a shift count.
    // The result here is bit 6 together with bit 31.
    EXPECT_EQ(engine.GetMask({"Target", "Last", "Unknown"}), (1 << 6) | (1 << 31));
    EXPECT_EQ(engine.LayerToName(-1), "");
}

TEST_F(ObjectsTest, FailingHookIsLoggedAndFrameGoesOn) {
    struct Boom : Component {
        uint8_t FramePhases() const override { return kUpdatePhase; }
        void Update() override { throw std::runtime_error("boom in update"); }
    };
    // Created before y, so its Update comes first in creation order. Finding y.Update in the log
    // therefore shows that the same frame carried on past the exception.
    GameObject::Create("x")->AddComponent<Boom>();
    GameObject::Create("y")->AddComponent<Recorder>(&log, "y");
    engine.Frame(0.01f);
    EXPECT_TRUE(engine.log().Contains("boom in update"));
    EXPECT_NE(std::find(log.begin(), log.end(), "y.Update"), log.end());
}

TEST_F(ObjectsTest, FixedStepsFollowAccumulatedTime) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log, "r");
    // 60 frames of 1/60 s add up to one second, which holds 50 steps of 0.02 s. A frame is shorter
    // than a step, so about one frame in six runs no FixedUpdate at all.
    engine.RunFor(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 50);
    EXPECT_EQ(engine.frameCount(), 60);
}

// Runs a function from a hook, so tests can do in OnDestroy/OnDisable what game code might.
struct OnDestroyDo : Component {
    std::function<void()> fn;
    void OnDestroy() override {
        // Calling an empty std::function throws std::bad_function_call, so a component whose fn
        // was not set does nothing here.
        if (fn) fn();
    }
};

TEST_F(ObjectsTest, ParentAndChildDestroyedInOneFrameInEitherOrder) {
    for (bool parentFirst : {true, false}) {
        auto* p = GameObject::Create("p");
        auto* c = GameObject::Create("c");
        c->transform()->SetParent(p->transform());
        Ref<GameObject> rp(p), rc(c);
        // The child is reached twice, once through its parent and once through its own request.
        // Both orders are tried because the second request then refers to an object that has
        // already gone.
        GameObject::Destroy(parentFirst ? p : c);
        GameObject::Destroy(parentFirst ? c : p);
        EXPECT_TRUE(rp && rc) << "deferred";
        engine.Frame(0.01f);
        EXPECT_FALSE(rp);
        EXPECT_FALSE(rc);
    }
    // An object queued for destroy and then destroyed at once leaves nothing behind to trip on.
    auto* x = GameObject::Create("x");
    GameObject::Destroy(x);
    // x now has an end-of-frame request and a delayed one. Running for 1.5 s after the immediate
    // destroy takes the clock past both, so a request still holding x would show itself.
    GameObject::Destroy(x, 1.0f);
    GameObject::DestroyImmediate(x);
    engine.RunFor(1.5f);
    EXPECT_TRUE(engine.AllObjects().empty());
}

TEST_F(ObjectsTest, DestroyChildrenFirstAfterEveryOnDisable) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform());
    p->AddComponent<Recorder>(&log, "p");
    c->AddComponent<Recorder>(&log, "c");
    log.clear();
    // Just the parent is queued. The child goes with it: OnDisable runs from the parent down, then
    // OnDestroy from the child up, so a parent's OnDestroy runs after that of its children.
    GameObject::Destroy(p);
    engine.Frame(0.0f);
    // The frame also logs Start, Update and LateUpdate for both objects, so the last four entries
    // are cut out for the comparison.
    std::vector<std::string> ends(log.end() - 4, log.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(ObjectsTest, DelayedDestroyLandsInTheFrameItsTimeIsReached) {
    auto* go = GameObject::Create("later");
    Ref<GameObject> r(go);
    GameObject::Destroy(go, 1.0f);
    // 49 steps of 0.02 s reach 0.98 s, one frame short. Until its time comes the object is not
    // even marked as being destroyed.
    engine.Step(49, 0.02f);
    EXPECT_TRUE(r);
    EXPECT_FALSE(go->IsDestroying());
    engine.Frame(0.02f);  // 50 x 0.02 s: a float step is a hair under 0.02, which must not cost a frame
    EXPECT_FALSE(r);

    // A pending delayed destroy of an object that a scene load takes first is simply dropped;
    // one of a survivor still happens on time.
    auto* scene = GameObject::Create("scene");
    auto* keep = GameObject::Create("keep");
    GameObject::KeepAcrossScenes(keep);
    Ref<GameObject> rk(keep);
    GameObject::Destroy(scene, 0.5f);
    GameObject::Destroy(keep, 0.5f);
    // Both delayed requests are still pending here. The one for scene loses its target at once,
    // while the one for keep must stay on the clock and fire at 0.5 s, within the 0.6 s run below.
    engine.ClearScene();
    EXPECT_TRUE(rk);
    engine.RunFor(0.6f);
    EXPECT_FALSE(rk);
    EXPECT_TRUE(engine.AllObjects().empty());
}

TEST_F(ObjectsTest, HooksThatDestroyOrReparentDuringATeardownLeaveNoDanglingLinks) {
    auto* outside = GameObject::Create("outside");
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform()->SetParent(p->transform());
    b->transform()->SetParent(p->transform());
    Ref<GameObject> born;
    auto* hook = p->AddComponent<OnDestroyDo>();
    // Runs as p's OnDestroy. The checks below expect the set of doomed objects to be settled by
    // then: a still goes although it has been moved away, and late stays although it was put under
    // p.
    hook->fn = [&] {
        GameObject::DestroyImmediate(b);                                // already going with p
        a->transform()->SetParent(outside->transform());                // moved out, still goes
        GameObject* late = GameObject::Create("late");                  // made under the dying p
        late->transform()->SetParent(p->transform());
        born.Reset(late);
    };
    GameObject::DestroyImmediate(p);
    EXPECT_EQ(outside->transform()->childCount(), 0);
    ASSERT_TRUE(born);
    // late was a child of p when p went, so its parent link has to be cleared or it would point at
    // a destroyed object.
    EXPECT_EQ(born->transform()->parent(), nullptr);
    EXPECT_EQ(engine.AllObjects().size(), 2u);  // outside and late
    engine.Frame(0.01f);
}

TEST_F(ObjectsTest, ARootWhoseOnDestroyDestroysALaterRootAtSceneLoadAndTeardown) {
    for (bool teardown : {false, true}) {
        // Watches the token without owning it. It sits outside the engine's scope because the
        // hooks that assign it may run while the engine is being destroyed.
        std::weak_ptr<int> orphanToken;
        {
            Engine e;
            e.log().SetConsole(false);
            auto* first = GameObject::Create("first");
            auto* second = GameObject::Create("second");
            // second comes later in the same sweep over the roots, so that sweep must cope with an
            // entry that vanishes before its turn. The lambda holds a Ref instead of a raw
            // pointer, since second may have gone already.
            first->AddComponent<OnDestroyDo>()->fn = [r = Ref<GameObject>(second)] { GameObject::DestroyImmediate(r.Get()); };
            // Something made while the scene goes down must not outlive the engine.
            second->AddComponent<OnDestroyDo>()->fn = [&orphanToken] {
                auto token = std::make_shared<int>(1);
                orphanToken = token;
                // Once this hook returns, the copy captured here is the token's one remaining
                // owner. The token therefore expires exactly when the orphan's component is freed.
                GameObject::Create("orphan")->AddComponent<OnDestroyDo>()->fn = [token] {};
            };
            // One pass clears the scene explicitly and the other leaves everything to the engine's
            // destructor, so both ways of taking a scene down meet the same hooks.
            if (!teardown) {
                e.ClearScene();
                EXPECT_EQ(GameObject::Find("first"), nullptr);
                EXPECT_EQ(GameObject::Find("second"), nullptr);
            }
        }
        EXPECT_TRUE(orphanToken.expired());
    }
}

TEST_F(ObjectsTest, AComponentMayDestroyItsOwnObjectAtOnceFromItsUpdate) {
    struct SelfDestruct : Component {
        uint8_t FramePhases() const override { return kUpdatePhase; }
        void Update() override { GameObject::DestroyImmediate(gameObject()); }  // and touches nothing after
    };
    GameObject::Create("a")->AddComponent<SelfDestruct>();
    auto* b = GameObject::Create("b");
    // SelfDestruct is added before Recorder and so updates first. The recorder on b is then gone
    // before its own Update, but it still gets its OnDestroy.
    b->AddComponent<SelfDestruct>();
    b->AddComponent<Recorder>(&log, "b");
    GameObject::Create("c")->AddComponent<Recorder>(&log, "c");
    engine.Frame(0.01f);
    EXPECT_EQ(engine.AllObjects().size(), 1u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.Update"), 0);  // it went before its turn came
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.Update"), 1);
    engine.Frame(0.01f);
    // One LateUpdate in each of the two frames: removing a and b in the middle of the walk neither
    // skipped c nor ran it twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.LateUpdate"), 2);
}

TEST_F(ObjectsTest, FindSkipsInactiveAndDestroyedButTheInactiveVariantSeesThem) {
    auto* dead = GameObject::Create("dead");
    auto* deadChild = GameObject::Create("deadChild");
    deadChild->transform()->SetParent(dead->transform());
    for (GameObject* g : {dead, deadChild}) {
        g->SetTag("Enemy");
        g->AddComponent<Recorder>(&log, g->name());
    }
    auto* sleeping = GameObject::Create("sleeping");
    sleeping->SetTag("Enemy");
    sleeping->AddComponent<Recorder>(&log, "s");
    sleeping->SetActive(false);
    auto* live = GameObject::Create("live");
    live->SetTag("Enemy");
    auto* liveRec = live->AddComponent<Recorder>(&log, "l");

    // Only the parent is queued, yet its child disappears from the searches as well, whether
    // looked up by name, path, tag or type.
    GameObject::Destroy(dead);  // this frame's destroys are already out of every search
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), live);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{live});
    EXPECT_EQ(GameObject::Find("deadChild"), nullptr);
    EXPECT_EQ(GameObject::Find("dead/deadChild"), nullptr);
    EXPECT_EQ(GameObject::Find("sleeping"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), liveRec);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(), std::vector<Recorder*>{liveRec});
    // Passing true adds inactive objects but not those on their way out, so the count is the
    // sleeping recorder and the live one.
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 2u);  // plus the sleeping one
    EXPECT_EQ(GameObject::Find("live"), live);
    // A leading slash starts the path at a root object. The same path without the slash finds the
    // object too.
    EXPECT_EQ(GameObject::Find("/live"), live);  // a path of just a root
    auto* kid = GameObject::Create("kid");
    kid->transform()->SetParent(live->transform());
    EXPECT_EQ(GameObject::Find("live/kid"), kid);
    EXPECT_EQ(GameObject::Find("/live/kid"), kid);
}

TEST_F(ObjectsTest, SurvivorsKeepTheirChildrenAndRoutinesAcrossASceneLoad) {
    auto* keep = GameObject::Create("keep");
    auto* kid = GameObject::Create("kid");
    kid->transform()->SetParent(keep->transform());
    auto* viaChild = GameObject::Create("viaChild");
    auto* grandKid = GameObject::Create("grandKid");
    grandKid->transform()->SetParent(viaChild->transform());
    GameObject::KeepAcrossScenes(keep);
    // Marking a child keeps its whole tree: viaChild was not marked itself, yet it must still be
    // found after the load.
    GameObject::KeepAcrossScenes(grandKid);  // marks its root
    auto* gone = GameObject::Create("gone");
    auto* goneRec = gone->AddComponent<Recorder>(&log, "g");
    Ref<Recorder> rg(goneRec);
    auto* host = kid->AddComponent<Recorder>(&log, "k");
    int ticks = 0;
    host->InvokeRepeating([&] { ++ticks; }, 0.1f, 0.1f);
    log.clear();
    engine.ClearScene();
    // Just the lost object's hooks appear. Nothing from kid is logged, so survivors are not
    // disabled and enabled again by the load.
    EXPECT_EQ(log, (std::vector<std::string>{"g.OnDisable", "g.OnDestroy"}));
    EXPECT_FALSE(rg);
    EXPECT_EQ(GameObject::Find("keep/kid"), kid);
    EXPECT_EQ(GameObject::Find("viaChild/grandKid"), grandKid);
    engine.RunFor(0.5f, 0.02f);
    // The first call comes at 0.1 s and then one every 0.1 s, which makes five up to and including
    // 0.5 s. The scene load in between must not drop the repeat.
    EXPECT_EQ(ticks, 5);
}

// --- clock ---

TEST_F(ObjectsTest, FixedStepsPerSecondAtAnyFrameRate) {
    struct Case {
        float dt;
        int frames;
    };
    // Each pair multiplies out to one second. At 0.05 s a frame holds two and a half steps, so the
    // count per frame has to vary, and at 0.01 s a step falls due every second frame.
    for (Case c : {Case{1.0f / 60, 60}, Case{0.02f, 50}, Case{0.01f, 100}, Case{0.05f, 20}, Case{1.0f / 30, 30}}) {
        std::vector<std::string> l;  // outlives the engine, whose teardown still runs hooks
        Engine e;
        e.log().SetConsole(false);
        GameObject::Create("a")->AddComponent<Recorder>(&l, "r");
        e.RunFor(1.0f, c.dt);
        EXPECT_EQ(e.frameCount(), c.frames) << "dt " << c.dt;
        EXPECT_EQ(std::count(l.begin(), l.end(), "r.FixedUpdate"), 50) << "dt " << c.dt;
        EXPECT_NEAR(e.fixedTime(), 1.0, 1e-4);
    }
}

TEST_F(ObjectsTest, ALongStallRunsAtMostTenStepsAndDropsTheBacklog) {
    GameObject::Create("a")->AddComponent<Recorder>(&log, "r");
    // Counts the fixed steps since the last call and then empties the log, so each reading stands
    // for the frames just run.
    auto steps = [&] {
        auto n = std::count(log.begin(), log.end(), "r.FixedUpdate");
        log.clear();
        return n;
    };
    // Five seconds are worth 250 steps, far beyond the cap. What lies over it is thrown away,
    // otherwise the following frames would each run a full batch to catch up.
    engine.Frame(5.0f);
    EXPECT_EQ(steps(), Engine::kMaxFixedStepsPerFrame);
    engine.Frame(0.01f);
    EXPECT_EQ(steps(), 0);  // the stall's backlog is gone
    engine.Frame(0.01f);
    EXPECT_EQ(steps(), 1);
    // Just over the cap: ten steps now, and the remainder is kept, not lost.
    engine.Frame(0.21f);
    EXPECT_EQ(steps(), 10);
    engine.Frame(0.01f);
    EXPECT_EQ(steps(), 1);
}

TEST_F(ObjectsTest, TimeScaleStopsGameTimeButNotRealTime) {
    GameObject::Create("a")->AddComponent<Recorder>(&log, "r");
    engine.RunFor(1.0f);
    EXPECT_NEAR(engine.time(), 1.0, 1e-6);
    engine.SetTimeScale(0);
    log.clear();
    engine.RunFor(2.0f);
    EXPECT_NEAR(engine.time(), 1.0, 1e-6);
    // One second before the stop and two after it: real time goes on counting while the game clock
    // stays at 1.
    EXPECT_NEAR(engine.realtimeSinceStartup(), 3.0, 1e-5);
    EXPECT_EQ(engine.deltaTime(), 0.0f);
    EXPECT_NEAR(engine.unscaledDeltaTime(), 1.0f / 60, 1e-7);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 0);
    EXPECT_GT(std::count(log.begin(), log.end(), "r.Update"), 0);  // frames still run
    engine.SetTimeScale(2);
    log.clear();
    engine.RunFor(1.0f);
    // One real second at scale 2 adds two game seconds to the 1 already there. Fixed steps follow
    // game time, so there are 100 of them instead of 50.
    EXPECT_NEAR(engine.time(), 3.0, 1e-5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 100);
    struct StartDelta : Component {
        // Starts at a value no delta can have, so a Start that never ran would be noticed.
        float seen = -1;
        void Start() override { seen = Engine::Get().deltaTime(); }
    };
    auto* sd = GameObject::Create("sd")->AddComponent<StartDelta>();
    engine.Frame(0.01f);
    EXPECT_FLOAT_EQ(sd->seen, 0.02f);  // this frame's scaled time, not the last frame's
    engine.SetTimeScale(-1);  // time never runs backwards
    EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(ObjectsTest, LocalDateAndTimeAreInjectable) {
    engine.RunFor(10.0f);  // the simulated clock counts from when it was set, not from start-up
    engine.UseSimulatedNow(DateTime{2024, 12, 31, 23, 59, 30});
    EXPECT_EQ(engine.Now(), (DateTime{2024, 12, 31, 23, 59, 30}));
    engine.SetTimeScale(0);  // local time is real time
    engine.RunFor(45.0f, 0.02f);
    // 45 seconds after 23:59:30 on the last day of the year: the minute, hour, day, month and year
    // all have to carry over.
    EXPECT_EQ(engine.Now().ToInvariantString(), "01/01/2025 00:00:15");
    engine.SetNowProvider([] { return DateTime{2030, 6, 1, 8, 0, 0}; });
    EXPECT_EQ(engine.Now(), (DateTime{2030, 6, 1, 8, 0, 0}));
    engine.SetNowProvider(nullptr);  // back to the machine's clock
    EXPECT_GE(engine.Now().year, 2024);
}

// The frame's order, seen from a system and a component at once.
struct PhaseSystem : EngineSystem {
    // Borrowed from the test and empty at first. The hooks use it unchecked, so it has to be set
    // before the first frame.
    std::vector<std::string>* log = nullptr;
    void BeginFrame() override { log->push_back("input"); }
    void AfterFixedStep() override { log->push_back("contacts"); }
    void BeforeUpdate() override { log->push_back("completions"); }
    void AfterRoutines() override { log->push_back("tweens"); }
    void Draw() override { log->push_back("draw"); }
    void EndFrame() override { log->push_back("end"); }
};

TEST_F(ObjectsTest, OneFrameRunsInTheDocumentedOrder) {
    engine.AddSystem<PhaseSystem>().log = &log;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&log, "r");
    // The lambda captures nothing and takes the log as a parameter. Parameters are copied into the
    // coroutine's frame, whereas captures live in the lambda object, which is gone by the time the
    // routine resumes.
    r->StartCoroutine([](std::vector<std::string>* l) -> Routine {
        for (;;) {
            co_await NextFrame{};
            l->push_back("routine");
        }
    }(&log));
    // Queued before the frame begins, so the log shows the object still going through every phase
    // and leaving after draw, just ahead of end.
    GameObject::Destroy(go);
    log.clear();
    engine.Frame(0.04f);  // two fixed steps
    EXPECT_EQ(log, (std::vector<std::string>{"input", "r.Start", "r.FixedUpdate", "contacts", "r.FixedUpdate",
                                             "contacts", "completions", "r.Update", "routine", "tweens",
                                             "r.LateUpdate", "draw", "r.OnDisable", "r.OnDestroy", "end"}));
}

// --- routines ---

struct Host : Component {};

// Adds one to n at the start, again after the wait and again a frame later, so the value tells how
// far the routine has come. It keeps the pointer between frames, so the int must live as long as
// the routine can run.
Routine Counter(int* n, float wait) {
    ++*n;
    co_await WaitForSeconds{wait};
    ++*n;
    co_await NextFrame{};
    ++*n;
}

TEST_F(ObjectsTest, RoutineRunsToFirstWaitThenResumesOnTime) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int n = 0;
    CoroutineRef c = h->StartCoroutine(Counter(&n, 0.5f));
    // StartCoroutine itself runs the body up to its first wait, so the first increment is there
    // before any frame.
    EXPECT_EQ(n, 1);
    // Nine frames of 0.05 s stop one short of the wait. The tenth reaches 0.5 s and resumes the
    // routine in that same frame.
    engine.RunFor(0.45f, 0.05f);
    EXPECT_EQ(n, 1);
    engine.Frame(0.05f);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(c->IsDone());
    engine.Frame(0.05f);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(c->IsDone());
}

TEST_F(ObjectsTest, RoutineStopsWhenOwnerIsDeactivatedMidWait) {
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    int n = 0;
    h->StartCoroutine(Counter(&n, 0.1f));
    go->SetActive(false);
    // Deactivating ends the routine for good. Switching the object on again neither resumes nor
    // restarts it, so n stays at 1.
    go->SetActive(true);
    engine.RunFor(1.0f);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

Routine Parent(int* n) {
    // Awaiting another routine holds this one back until the inner one has run to its end, through
    // both of its waits.
    co_await Counter(n, 0.1f);
    *n += 100;
}

TEST_F(ObjectsTest, NestedRoutineAndWaitUntilAndInvoke) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int n = 0;
    h->StartCoroutine(Parent(&n));
    bool flag = false, hit = false;
    h->StartCoroutine([](bool* f, bool* hit) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *hit = true;
    }(&flag, &hit));
    int invoked = 0;
    h->Invoke([&] { ++invoked; }, 0.3f);
    engine.RunFor(0.5f);
    // 3 from the nested Counter and then 100 from Parent. A parent that did not wait would have
    // added its 100 too early, but the total shows both ran to the end.
    EXPECT_EQ(n, 103);
    EXPECT_FALSE(hit);
    // The condition is polled by the frame, so setting the flag changes nothing until the next one
    // runs.
    flag = true;
    engine.Frame(0.02f);
    EXPECT_TRUE(hit);
    EXPECT_EQ(invoked, 1);
}

TEST_F(ObjectsTest, RoutineThatThrowsIsLoggedAndEnds) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine([]() -> Routine {
        // Waiting first makes the throw happen inside a frame and not inside StartCoroutine, so it
        // is the engine's frame loop that must contain it.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }());
    engine.Step(2);
    EXPECT_TRUE(engine.log().Contains("routine broke"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST(RandomTest, RangesAndSeedRepeatability) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int v = a.Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        EXPECT_EQ(v, b.Range(3, 7));
        float f = a.Range(0.5f, 1.5f);
        // The result is thrown away, but b must draw as often as a does, or the two sequences
        // would drift apart and the integer comparison would fail.
        b.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
    // Integer bounds that are equal or reversed leave no value to choose from, and the first
    // argument comes back.
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(RandomTest, EveryValueOfAnIntRangeComesUpAndFloatsStayInside) {
    Random r(3);
    int seen[3] = {0, 0, 0};
    // The upper bound is excluded, so the draws are -5, -4 and -3, and adding 5 maps them to
    // indices 0 to 2. An even spread gives about 1000 each, which leaves 800 a wide margin.
    for (int i = 0; i < 3000; ++i) ++seen[r.Range(-5, -2) + 5];
    for (int n : seen) EXPECT_GT(n, 800);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        float f = r.Range(2.0f, -2.0f);  // reversed bounds stay between them
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    // The distance between these bounds is 2^32 - 1, too large for a 32-bit signed int, which
    // makes this the extreme case for working out the width of a range.
    EXPECT_GE(r.Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(RandomTest, OneSeedMakesTheEngineRepeatable) {
    auto draws = [](uint32_t seed) {
        Engine e(seed);
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(e.random().Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(99), draws(99));
    EXPECT_NE(draws(99), draws(100));
    Engine e(99);
    // Moves the generator on first, so that the match below can come from reseeding and not from
    // an engine that is still at its start.
    e.random().Range(0, 10);
    e.random().InitState(99);  // reseeding starts the same sequence again
    EXPECT_EQ(e.random().Range(0, 1000), draws(99)[0]);
    EXPECT_EQ(e.random().seed(), 99u);
}

}  // namespace

namespace {

// Each frame part walks its own list; checked against the plain rule on a changing scene: in every phase,
// every started, live, active and enabled component taking part in it runs once, in creation order.
struct PhaseProbe : Component {
    PhaseProbe(std::vector<std::pair<int, int>>* l, int i, uint8_t m) : log(l), id(i), mask(m) {}
    void Start() override { log->push_back({0, id}); }
    void FixedUpdate() override { log->push_back({1, id}); }
    void Update() override { log->push_back({2, id}); }
    void LateUpdate() override { log->push_back({3, id}); }
    uint8_t FramePhases() const override { return mask; }
    std::vector<std::pair<int, int>>* log;
    int id;
    // Handed back unchanged by FramePhases. The probe overrides every hook but should be called
    // just for the phases named here; with 0 it still gets its Start.
    uint8_t mask;
};

TEST(FrameListsTest, EachPhaseRunsWhatTheBruteForceRuleSays) {
    std::vector<std::pair<int, int>> log;  // (phase, id): 0 Start, 1 FixedUpdate, 2 Update, 3 LateUpdate
    Engine engine{3};
    engine.log().SetConsole(false);
    Random& rnd = engine.random();
    // Entries are not removed when their objects die. A dead one reads as null, which keeps the
    // creation order intact for the rule below.
    std::vector<Ref<PhaseProbe>> all;  // creation order
    std::set<int> started;
    size_t calls[4] = {};
    int nextId = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // Change the scene between frames: add, destroy (deferred or at once), deactivate, disable.
        for (int k = 0; k < 4; ++k) {
            // 0 and 1 add a probe, 2 and 3 destroy one, 4 flips the object's active flag and 5 the
            // component's enabled flag. An empty list forces an add, since there is nothing to
            // pick from.
            const int what = rnd.Range(0, 6);
            if (what <= 1 || all.empty()) {
                GameObject* go = GameObject::Create("p");
                if (rnd.Range(0, 4) == 0) go->SetActive(false);
                all.emplace_back(go->AddComponent<PhaseProbe>(&log, nextId++, uint8_t(rnd.Range(0, 8))));
                continue;
            }
            PhaseProbe* p = all[size_t(rnd.Range(0, int(all.size())))].Get();
            // The pick may fall on an object that has already gone; that change is then skipped.
            if (!p) continue;
            if (what == 2) GameObject::Destroy(p->gameObject());
            else if (what == 3) GameObject::DestroyImmediate(p->gameObject());
            else if (what == 4) p->gameObject()->SetActive(!p->gameObject()->activeSelf());
            else p->SetEnabled(!p->enabled());
        }
        // What the plain rule expects of this frame (no hook changes the scene): Start first for those
        // that never started, then each phase in creation order.
        std::vector<int> expected[4];
        // Has to be worked out before the frame runs, because the frame itself starts components
        // and removes objects.
        for (auto& r : all) {
            PhaseProbe* p = r.Get();
            if (!p || p->IsDestroying() || !p->isActiveAndEnabled()) continue;
            if (!started.count(p->id)) expected[0].push_back(p->id);
            for (int phase = 1; phase <= 3; ++phase)
                if (p->mask & (phase == 1 ? kFixedUpdatePhase : phase == 2 ? kUpdatePhase : kLateUpdatePhase))
                    expected[phase].push_back(p->id);
        }
        log.clear();
        engine.Frame(1.0f / 50.0f);  // one fixed step per frame
        std::vector<int> seen[4];
        // Splits the log by phase while keeping the order within each, so comparing whole vectors
        // checks the order and the number of calls together.
        for (auto [phase, id] : log) seen[phase].push_back(id);
        for (int id : seen[0]) started.insert(id);
        for (int phase = 0; phase < 4; ++phase) {
            // Stops at the first frame that differs, because a wrong set of started ids would make
            // the later frames fail as well.
            ASSERT_EQ(seen[phase], expected[phase]) << "frame " << frame;
            calls[phase] += seen[phase].size();
        }
    }
    // Without a lower limit, a run in which nearly all the lists were empty on both sides would
    // pass too.
    for (int phase = 0; phase < 4; ++phase) EXPECT_GT(calls[phase], 100u) << phase;  // the scene did change
}

}  // namespace

namespace {

// A frame hook needs its phase said beside it: AddComponent refuses the rest when it compiles.
struct Quiet : Component {
    void Start() override {}
};
struct UpdatesUnsaid : Component {
    void Update() override {}
};
struct UpdatesSaid : Component {
    void Update() override {}
    uint8_t FramePhases() const override { return kUpdatePhase; }
};
// Adds no frame hook of its own, so the inherited FramePhases still covers everything it
// overrides.
struct InheritsSaid : UpdatesSaid {
    void Start() override {}
};
// The inherited FramePhases names just the update phase, so this LateUpdate would silently not be
// called. That is why a class adding a frame hook has to state its phases again.
struct OverridesBelowTheSaying : UpdatesSaid {
    void LateUpdate() override {}
};
struct SaysAgainBelow : UpdatesSaid {
    void LateUpdate() override {}
    uint8_t FramePhases() const override { return kUpdatePhase | kLateUpdatePhase; }
};
// Evaluated while compiling, so a change to the rule breaks the build and not just a test run.
static_assert(DeclaresItsFramePhases<Quiet>);
static_assert(!DeclaresItsFramePhases<UpdatesUnsaid>);
static_assert(DeclaresItsFramePhases<UpdatesSaid>);
static_assert(DeclaresItsFramePhases<InheritsSaid>);
static_assert(!DeclaresItsFramePhases<OverridesBelowTheSaying>);
static_assert(DeclaresItsFramePhases<SaysAgainBelow>);

// A component that says nothing takes part in no frame phase.
TEST(FrameListsTest, AComponentTakesPartInNoPhaseUnlessItSaysSo) {
    Engine engine{3};
    auto* quiet = GameObject::Create("q")->AddComponent<Quiet>();
    auto* said = GameObject::Create("s")->AddComponent<SaysAgainBelow>();
    // Asked directly after creation, without running a frame: taking part depends on what the
    // class declares, not on anything that has happened yet.
    EXPECT_FALSE(quiet->TakesPart(kFixedUpdatePhase) || quiet->TakesPart(kUpdatePhase) ||
                 quiet->TakesPart(kLateUpdatePhase));
    EXPECT_TRUE(said->TakesPart(kUpdatePhase) && said->TakesPart(kLateUpdatePhase));
    EXPECT_FALSE(said->TakesPart(kFixedUpdatePhase));
}

}  // namespace

// Objects, components, lifecycle hooks, handles and the frame order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

using namespace corvane::platform;

namespace {

struct Recorder : Component {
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
    std::vector<std::string> log;  // outlives the engine, whose teardown still runs hooks
    Engine engine{7};
};

TEST_F(ObjectsTest, HooksRunInLifecycleOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    engine.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    log.clear();
    GameObject::Destroy(go);
    EXPECT_EQ(log.size(), 0u);  // deferred
    engine.Frame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectsTest, InactiveObjectDefersAwakeAndSkipsUpdates) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    child->AddComponent<Recorder>(&log, "c");
    engine.Step(2);
    EXPECT_TRUE(log.empty());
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
}

TEST_F(ObjectsTest, RefFromAnEarlierEngineIsEmpty) {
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
    c->transform()->SetParent(p->transform(), true);
    EXPECT_NEAR(c->transform()->position().x, 12, 1e-5);
    EXPECT_NEAR(c->transform()->localPosition().x, 1, 1e-5);
    auto* d = GameObject::Create("d");
    d->transform()->SetLocalPosition({1, 0, 0});
    d->transform()->SetParent(p->transform(), false);
    EXPECT_NEAR(d->transform()->position().x, 12, 1e-5);
    p->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(d->transform()->position().z, -2, 1e-4);  // +x rotated by 90 deg about y
}

TEST_F(ObjectsTest, SceneClearKeepsSurvivorsAndFindWorks) {
    auto* keep = GameObject::Create("keep");
    GameObject::DontDestroyOnLoad(keep);
    auto* gone = GameObject::Create("gone");
    gone->SetTag("Enemy");
    gone->AddComponent<Recorder>(&log, "g");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), gone);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), log.empty() ? nullptr : gone->GetComponent<Recorder>());
    engine.ClearScene();
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(GameObject::Find("gone"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.NameToLayer("Enemy"), 6);
}

TEST_F(ObjectsTest, FailingHookIsLoggedAndFrameGoesOn) {
    struct Boom : Component {
        void Update() override { throw std::runtime_error("boom in update"); }
    };
    GameObject::Create("x")->AddComponent<Boom>();
    GameObject::Create("y")->AddComponent<Recorder>(&log, "y");
    engine.Frame(0.01f);
    EXPECT_TRUE(engine.log().Contains("boom in update"));
    EXPECT_NE(std::find(log.begin(), log.end(), "y.Update"), log.end());
}

TEST_F(ObjectsTest, FixedStepsFollowAccumulatedTime) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&log, "r");
    engine.RunFor(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 50);
    EXPECT_EQ(engine.frameCount(), 60);
}

// --- routines ---

struct Host : Component {};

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
    EXPECT_EQ(n, 1);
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
    go->SetActive(true);
    engine.RunFor(1.0f);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

Routine Parent(int* n) {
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
    EXPECT_EQ(n, 103);
    EXPECT_FALSE(hit);
    flag = true;
    engine.Frame(0.02f);
    EXPECT_TRUE(hit);
    EXPECT_EQ(invoked, 1);
}

TEST_F(ObjectsTest, RoutineThatThrowsIsLoggedAndEnds) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine([]() -> Routine {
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
        b.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace

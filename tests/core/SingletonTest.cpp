// Scene-object singletons (locate, create, Initialize, destroyed = empty), plain singletons (lock,
// replacement) and the listener hooks of EventProcessorBase.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/EventDefine.h"
#include "core/EventDispatcher.h"
#include "core/EventProcessorBase.h"
#include "core/MonoSingleton.h"
#include "core/Singleton.h"
#include "core/TestWorld.h"
#include "core/TypeName.h"
#include "platform/GameObject.h"

using namespace corvane;
using platform::GameObject;

namespace {

// Exercises single-instance access in two forms: components that live in a scene and plain objects
// that live for the process. The scene cases get a new TestWorld per test and read hook calls from
// g_counts, so an engine must exist before Instance or AddComponent is called. Plain singletons
// are not tied to an engine, so their tests drop the stored object through SetInstance(nullptr) or
// Fresh. The final case follows one bus listener through creation, dispatch and destruction and
// compares the order of its hooks with g_trail.
struct Counts {
    int initialize = 0;
    int deinitialize = 0;
};
Counts g_counts;  // test-local tallies; reset by the fixture

class Manager : public MonoSingleton<Manager> {
public:
    // A tally and not a flag, because one object gets this call twice when Instance is what
    // creates it.
    void Initialize() override { ++g_counts.initialize; }
    void DeInitialize() override { ++g_counts.deinitialize; }
};

class MonoSingletonTest : public ::testing::Test {
protected:
    // The reset belongs here and not after the test body: the previous fixture's world is torn
    // down after its body ends, and hooks run by that teardown can still raise the tallies.
    void SetUp() override { g_counts = {}; }
    testkit::TestWorld world;
};

TEST_F(MonoSingletonTest, CreatesANamedObjectWhenTheSceneHasNone) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Singleton of " + TypeName<Manager>());
    // Manager sits in an unnamed namespace, so the check pins the tail of the qualified name and
    // leaves open how the part before it is spelled.
    EXPECT_TRUE(m->gameObject()->name().ends_with("::Manager"));
    // Once from the creation hook as the component is added, once more from Instance itself.
    EXPECT_EQ(g_counts.initialize, 2);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(g_counts.initialize, 2);
}

TEST_F(MonoSingletonTest, TheFirstCopyInTheSceneIsTheInstanceAndASecondIsLeftAlone) {
    Manager* first = GameObject::Create("first")->AddComponent<Manager>();
    // Held by Ref because a raw pointer could not show whether the object was destroyed; the Ref
    // reads empty in that case.
    platform::Ref<Manager> second = GameObject::Create("second")->AddComponent<Manager>();
    // Two components exist but one call was counted: the second finds the place taken and is not
    // initialized.
    EXPECT_EQ(g_counts.initialize, 1);
    EXPECT_EQ(Manager::Instance(), first);
    // Gives a deferred destruction a frame to happen, so the survival check below means something.
    world.engine.Step();
    EXPECT_TRUE(second);  // not destroyed
    EXPECT_EQ(platform::GameObject::FindObjectsOfType<Manager>().size(), 2u);
}

TEST_F(MonoSingletonTest, ADestroyedInstanceCountsAsEmpty) {
    Manager* first = GameObject::Create("stage one")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    GameObject::Destroy(first->gameObject());
    world.engine.Step();
    EXPECT_EQ(g_counts.deinitialize, 1);
    // Existing only looks. Instance at this point would make a new object and hide that the slot
    // reads empty.
    EXPECT_EQ(Manager::Existing(), nullptr);

    // The next scene's copy registers itself at its creation.
    Manager* next = GameObject::Create("stage two")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Existing(), next);
    EXPECT_EQ(Manager::Instance(), next);
}

TEST_F(MonoSingletonTest, InstanceLocatesAnUnregisteredActiveCopy) {
    // An object that wakes while another instance is stored is not registered...
    Manager* keeper = GameObject::Create("keeper")->AddComponent<Manager>();
    Manager* waiting = GameObject::Create("waiting")->AddComponent<Manager>();
    GameObject::DestroyImmediate(keeper->gameObject());
    // ...but once the stored one is gone, Instance finds it in the scene instead of making a new one.
    EXPECT_EQ(Manager::Instance(), waiting);
    // The count tells finding from creating: had Instance made its own object, there would be 2
    // here.
    EXPECT_EQ(GameObject::FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(MonoSingletonTest, QuitClearsTheStoredInstance) {
    Manager* m = Manager::Instance();
    world.engine.Quit();
    EXPECT_EQ(Manager::Existing(), nullptr);
    EXPECT_EQ(Manager::Instance(), m);  // still in the scene, so it is found again
}

// Uses TEST without the fixture because it needs two worlds one after the other, the first ended
// by its inner scope.
TEST(MonoSingletonWorlds, AnInstanceFromAnEarlierEngineReadsEmpty) {
    {
        testkit::TestWorld first;
        Manager::Instance();
        EXPECT_NE(Manager::Existing(), nullptr);
    }
    testkit::TestWorld second;
    EXPECT_EQ(Manager::Existing(), nullptr);
    Manager* fresh = Manager::Instance();
    // rfind with position 0 is a starts-with test; the prefix shows the object was newly created
    // by Instance.
    EXPECT_EQ(fresh->gameObject()->name().rfind("Singleton of ", 0), 0u);
}

// --- Singleton<T> -------------------------------------------------------------------------------------

std::atomic<int> g_constructed{0};

class Plain : public Singleton<Plain> {
public:
    int value = 0;

private:
    // The constructor is private, so the base needs friendship to build the object.
    friend class Singleton<Plain>;
    Plain() { ++g_constructed; }
};

class Fragile : public Singleton<Fragile> {
public:
    static inline int failuresLeft = 0;
    Fragile() {
        if (failuresLeft > 0) {
            // Counted down before the throw. Starting from 1, the first construction fails and
            // leaves 0, and the second succeeds.
            --failuresLeft;
            throw std::runtime_error("not yet");
        }
    }
};

TEST(SingletonTest, CreatedOnceEvenWhenThreadsRace) {
    testkit::TestWorld world;
    // Without this drop, an instance left by an earlier test would be returned and the constructor
    // count would stay 0.
    Singleton<Plain>::SetInstance(nullptr);
    g_constructed = 0;
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes its own slot, so the vector needs no lock
    // and never reallocates.
    std::vector<Plain*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[size_t(i)] = &Plain::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_constructed.load(), 1);
    for (Plain* p : seen) EXPECT_EQ(p, seen[0]);
    Singleton<Plain>::SetInstance(nullptr);
}

TEST(SingletonTest, ReplacingTheInstanceAndAFailedCreationLeaveItUsable) {
    testkit::TestWorld world;
    Plain& a = world.Fresh<Plain>();
    a.value = 3;
    // Drops the object behind a, which must not be used from here on; the 0 below, not 3, shows
    // the replacement.
    world.Fresh<Plain>();
    EXPECT_EQ(Plain::Instance().value, 0);  // a new one

    // A constructor that throws lets the failure out and releases the lock, so a later call succeeds.
    Singleton<Fragile>::SetInstance(nullptr);
    Fragile::failuresLeft = 1;
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    EXPECT_FALSE(Singleton<Fragile>::HasInstance());
    EXPECT_NO_THROW(Fragile::Instance());
    Singleton<Fragile>::SetInstance(nullptr);
}

// --- EventProcessorBase<T> -------------------------------------------------------------------------------

std::vector<std::string> g_trail;  // what a Processor did, in order; outlives it

class Processor : public EventProcessorBase<Processor> {
public:
    int kills = 0;
    void AddListener() override {
        g_trail.push_back(Existing() == this ? "add(registered)" : "add(before registration)");
        EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_BOSS_KILL,
                                                     EventHandlerFunction(this, &Processor::OnKill));
    }
    // Builds the handler afresh instead of keeping the first one, so removal depends on handlers
    // with the same object and method comparing equal.
    void RemoveListener() override {
        g_trail.push_back("remove");
        EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_BOSS_KILL,
                                                        EventHandlerFunction(this, &Processor::OnKill));
    }
    void Initialize() override { g_trail.push_back("initialize"); }
    void DeInitialize() override { g_trail.push_back("deinitialize"); }
    void OnKill() { ++kills; }
};

TEST(EventProcessorBaseTest, ListensFromCreationUntilDestruction) {
    testkit::TestWorld world;
    g_trail.clear();
    Processor* p = GameObject::Create("ui")->AddComponent<Processor>();
    EXPECT_EQ(g_trail, (std::vector<std::string>{"add(before registration)", "initialize"}));
    EventDispatcher::Instance().Dispatch(EventDefine::EVENT_BOSS_KILL);
    EXPECT_EQ(p->kills, 1);
    // Leaves just the destruction hooks for the next comparison.
    g_trail.clear();
    GameObject::DestroyImmediate(p->gameObject());
    EXPECT_EQ(g_trail, (std::vector<std::string>{"remove", "deinitialize"}));
    // Stricter than having no handlers: the event's own entry must be gone from the map as well.
    EXPECT_TRUE(EventDispatcher::Instance().listener.empty());
}

}  // namespace

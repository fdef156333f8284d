// Object pools: spawn and despawn, reuse, preload, FIFO limits, culling on the game clock, and
// lookups by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AssetCatalogue.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/PoolRegistry.h"
#include "platform/Routine.h"

using namespace corvane::platform;

namespace {

// A pooled item that counts its hooks and runs a routine while active.
struct Ticker : Component {
    // Both counts include the build itself: adding the component to an active object enables it
    // once, and putting the new instance away disables it once. Expected values further down start
    // from that.
    int enables = 0, disables = 0, ticks = 0;
    // Starts a new routine on every activation, so it depends on deactivation having stopped the
    // previous one. If one survived, ticks would rise by two per frame after a reuse.
    void OnEnable() override {
        ++enables;
        StartRoutine(Tick());
    }
    void OnDisable() override { ++disables; }
    Routine Tick() {
        for (;;) {
            // The wait comes before the count, so activation adds nothing by itself and ticks
            // equals the number of frames lived through since then.
            co_await NextFrame{};
            ++ticks;
        }
    }
};

// Pool::Create and GameObject::Create take no engine argument, so the engine is a fixture member:
// it is alive before a test body makes its first object.
class PoolTest : public ::testing::Test {
protected:
    // Turns off console output; messages are still recorded in recent(), which LogHas reads.
    void SetUp() override { engine.log().SetConsole(false); }

    // The scale of 0.5 differs from the usual 1, so a test can tell a scale restored to the built
    // value from one merely reset to one. The Ticker is added while the object is active, so its
    // OnEnable runs here too.
    static GameObject* MakeBullet() {
        GameObject* go = GameObject::Create("FlyingSword");
        go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        go->AddComponent<Ticker>();
        return go;
    }
    // The factory captures this fixture and adds to built, so a test can tell a reused instance
    // from a newly made one. It must not be called after the fixture is gone.
    SubPool* AddBullets(Pool* pool, const PoolOptions& o = {}) {
        return pool->CreateSubPool(
            "FlyingSword",
            [this] {
                ++built;
                return MakeBullet();
            },
            o);
    }
    // Matches type and substring against everything still in recent(), so a message from an
    // earlier step also counts. Tests that need a new message clear the list first.
    bool LogHas(LogType type, const std::string& needle) {
        for (const auto& [t, m] : engine.log().recent())
            if (t == type && m.find(needle) != std::string::npos) return true;
        return false;
    }

    Engine engine{11};
    int built = 0;
};

TEST_F(PoolTest, SpawnResetsPoseScaleAndParentAndReusesTheInstance) {
    Pool* pool = Pool::Create("Bullet");
    AddBullets(pool);
    GameObject* other = GameObject::Create("player");
    other->transform()->SetPosition({3, 0, 0});

    // With no pose or parent given, Spawn falls back to the origin, no rotation and the pool's
    // container.
    Transform* t = pool->Spawn("FlyingSword");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
    EXPECT_EQ(t->parent(), pool->container());
    EXPECT_EQ(t->position(), Vector3::zero());
    EXPECT_EQ(t->rotation(), Quaternion::identity());
    // Used, moved, turned, shrunk and re-parented by the game ...
    t->SetPosition({5, 1, 9});
    t->SetRotation(Quaternion::Euler(0, 180, 0));
    // A zero scale cannot be multiplied back to its former size, so this passes only if the pool
    // sets the built scale afresh.
    t->SetLocalScale({0, 0, 0});
    t->SetParent(other->transform());
    // Despawn has to find the instance by identity, since it no longer sits under the container,
    // and then bring it back there.
    EXPECT_TRUE(pool->Despawn(t));
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->parent(), pool->container());
    // ... and handed out fresh.
    Transform* again = pool->Spawn("FlyingSword");
    // The same pointer with built still at 1 shows that the idle instance was handed out and the
    // factory was not run again.
    EXPECT_EQ(again, t);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(again->parent(), pool->container());
    EXPECT_EQ(again->position(), Vector3::zero());
    EXPECT_EQ(again->rotation(), Quaternion::identity());
    EXPECT_EQ(again->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));

    // With a pose and a parent.
    Transform* placed = pool->Spawn("FlyingSword", {1, 2, 3}, Quaternion::Euler(0, 90, 0), other->transform());
    ASSERT_NE(placed, nullptr);
    // The first instance is still out at this point, so the pool has to supply a different one.
    EXPECT_NE(placed, t);
    EXPECT_EQ(placed->parent(), other->transform());
    // The parent stands at (3, 0, 0). If the spawn position were taken as local, the result would
    // be (4, 2, 3), so this check fixes it as a world position.
    EXPECT_NEAR((placed->position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-5);
    EXPECT_NEAR(Quaternion::Angle(placed->rotation(), Quaternion::Euler(0, 90, 0)), 0, 1e-3);
    EXPECT_TRUE(pool->IsSpawned(placed));
    // One instance is under the container and the other under a foreign parent; both have to come
    // back.
    pool->DespawnAll();
    EXPECT_FALSE(pool->IsSpawned(placed));
    EXPECT_FALSE(pool->IsSpawned(t));
    EXPECT_EQ(pool->spawnedCount(), 0);
    EXPECT_EQ(placed->parent(), pool->container());
}

TEST_F(PoolTest, OnEnableSeesTheNewPose) {
    struct PoseProbe : Component {
        // The starting value of -1 cannot be mistaken for a real pose in this test, so a hook that
        // never ran would show.
        Vector3 seen{-1, -1, -1};
        void OnEnable() override { seen = transform()->position(); }
    };
    Pool* pool = Pool::Create("Enemy");
    pool->CreateSubPool("Monster", [] {
        GameObject* go = GameObject::Create("Monster");
        // OnEnable first runs during the build and records (7, 7, 7). The spawn must set the pose
        // before it activates the object, or the probe would record a stale position instead of
        // (0, 0, 4).
        go->transform()->SetPosition({7, 7, 7});
        go->AddComponent<PoseProbe>();
        return go;
    });
    Transform* t = pool->Spawn("Monster", {0, 0, 4}, Quaternion::identity());
    EXPECT_EQ(t->GetComponent<PoseProbe>()->seen, (Vector3{0, 0, 4}));
}

TEST_F(PoolTest, PreloadMakesInactiveInstancesThatSpawnsUseFirst) {
    Pool* pool = Pool::Create("Bullet");
    PoolOptions o;
    o.preload = 5;
    SubPool* sp = AddBullets(pool, o);
    // The factory runs inside CreateSubPool; no frame has to pass for the instances to be ready.
    EXPECT_EQ(built, 5);
    EXPECT_EQ(sp->despawnedCount(), 5);
    EXPECT_EQ(pool->container()->childCount(), 5);
    for (GameObject* go : sp->despawned()) EXPECT_FALSE(go->activeSelf());
    std::vector<Transform*> out;
    // Six spawns against five ready instances: five are reused and the sixth has to be built,
    // which takes built from 5 to 6.
    for (int i = 0; i < 6; ++i) out.push_back(pool->Spawn("FlyingSword"));
    EXPECT_EQ(built, 6);
    EXPECT_EQ(sp->spawnedCount(), 6);
    for (Transform* t : out) pool->Despawn(t);
    // Spawn and despawn alternate, so a single idle instance is enough for each of the hundred
    // turns.
    for (int i = 0; i < 100; ++i) pool->Despawn(pool->Spawn("FlyingSword"));
    EXPECT_EQ(sp->createdCount(), 6);  // steady use makes nothing new
}

TEST_F(PoolTest, DespawnStopsTheInstancesRoutines) {
    Pool* pool = Pool::Create("Bullet");
    AddBullets(pool);
    Transform* t = pool->Spawn("FlyingSword");
    auto* tick = t->GetComponent<Ticker>();
    engine.Step(3);
    EXPECT_EQ(tick->ticks, 3);
    // Taken just before the despawn, so the check below can show that exactly one routine ended,
    // and that it ended inside the call without a frame.
    const size_t running = engine.routines().runningCount();
    pool->Despawn(t);
    EXPECT_EQ(tick->disables, 2);  // once when built, once now
    EXPECT_EQ(engine.routines().runningCount(), running - 1);
    // Frames pass while the instance is idle; ticks staying at 3 shows that its routine is not
    // merely waiting for reactivation.
    engine.Step(3);
    EXPECT_EQ(tick->ticks, 3);
    pool->Spawn("FlyingSword");
    engine.Step(2);
    // 3 + 2 = 5. With the old routine still alive, two would count for two frames and give 7.
    EXPECT_EQ(tick->ticks, 5);  // one routine again, not two
}

TEST_F(PoolTest, DespawnOfWhatThePoolDidNotSpawnIsLoggedAndIgnored) {
    Pool* bullets = Pool::Create("Bullet");
    Pool* enemies = Pool::Create("Enemy");
    AddBullets(bullets);
    enemies->CreateSubPool("Monster", [] { return GameObject::Create("Monster"); });
    GameObject* stranger = GameObject::Create("stranger");
    Transform* enemy = enemies->Spawn("Monster");
    Transform* sword = bullets->Spawn("FlyingSword");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(sword);

    struct Case {
        // The field what labels a failed check, and logged is the text the error must contain to
        // tell the reader which object was refused.
        const char* what;
        GameObject* go;
        const char* logged;
    };
    // Errors logged during setup must not satisfy the checks in the loop.
    engine.log().ClearRecent();
    for (const Case& c :
         {Case{"a scene object", stranger, "stranger"}, Case{"another pool's instance", enemy->gameObject(), "Monster"},
          Case{"a child of an instance", child, "child"}, Case{"nothing", nullptr, "nothing"}}) {
        // A null object is a legal argument here: it is refused and logged like the other three
        // cases, with no crash.
        EXPECT_FALSE(bullets->Despawn(c.go)) << c.what;
        EXPECT_TRUE(LogHas(LogType::Error, c.logged)) << c.what;
    }
    // The refused calls must leave their targets as they were: the scene object active, and both
    // instances still spawned by their own pools.
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(enemies->IsSpawned(enemy));
    EXPECT_TRUE(bullets->IsSpawned(sword));
    EXPECT_TRUE(bullets->Despawn(sword));
    EXPECT_FALSE(bullets->Despawn(sword));  // twice: warned, nothing changes
    EXPECT_TRUE(LogHas(LogType::Warning, "already despawned"));
    // A second entry for the same instance would let two later spawns hand out one object, so the
    // idle list must still hold it once.
    EXPECT_EQ(bullets->GetSubPool("FlyingSword")->despawnedCount(), 1);
}

TEST_F(PoolTest, LimitRecyclesTheOldestWithFifoAndRefusesWithout) {
    Pool* pool = Pool::Create("Bullet");
    PoolOptions o;
    o.limitInstances = true;
    o.limitAmount = 3;
    o.limitFifo = true;
    SubPool* sp = AddBullets(pool, o);
    Transform* first = pool->Spawn("FlyingSword");
    Transform* second = pool->Spawn("FlyingSword");
    pool->Spawn("FlyingSword");
    // Lets the first instance's routine run a little, so that its count after recycling can be
    // compared with a value taken before.
    engine.Step(2);
    auto* tick = first->GetComponent<Ticker>();
    const int ticks = tick->ticks;
    Transform* fourth = pool->Spawn("FlyingSword");
    // The pool is at its limit of 3, so the longest-spawned instance is despawned and handed out
    // again in the same call, with no new build.
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(sp->totalCount(), 3);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(tick->enables, 3);                             // built, spawned, recycled
    EXPECT_EQ(sp->spawned().front(), second->gameObject());  // next in line
    engine.Step(2);
    // Two frames add 2. If recycling skipped the deactivation, the old and the new routine would
    // add 4.
    EXPECT_EQ(tick->ticks, ticks + 2);  // one routine: the old one was stopped

    // An instance the game destroyed (gone at the end of the frame) is not the one taken back.
    Transform* third = sp->spawned()[1]->transform();
    // Destroy takes effect at the end of the frame, so the doomed instance is still at the front
    // of the list during the next Spawn and has to be passed over.
    GameObject::Destroy(second->gameObject());
    EXPECT_EQ(pool->Spawn("FlyingSword"), third);
    engine.Step();
    // The second instance has now left the list, which leaves the first and the third.
    EXPECT_EQ(sp->totalCount(), 2);
    EXPECT_TRUE(third->gameObject()->activeSelf());

    Pool* capped = Pool::Create("Buff");
    // The options are reused with limitInstances still true; without FIFO a full sub-pool refuses
    // a spawn instead of taking one back.
    o.limitFifo = false;
    o.limitAmount = 2;
    o.preload = 5;  // never more than the cap
    SubPool* cp = capped->CreateSubPool(
        "MagicArray", [] { return GameObject::Create("MagicArray"); }, o);
    EXPECT_EQ(cp->totalCount(), 2);
    EXPECT_NE(capped->Spawn("MagicArray"), nullptr);
    Transform* b = capped->Spawn("MagicArray");
    // Both instances are out, so the caller gets null and must be ready for it. The refusal is
    // logged as an ordinary message, not an error.
    EXPECT_EQ(capped->Spawn("MagicArray"), nullptr);
    EXPECT_TRUE(LogHas(LogType::Log, "limit"));
    capped->Despawn(b);
    // Returning an instance makes room under the cap, and the same object comes back out.
    EXPECT_EQ(capped->Spawn("MagicArray"), b);
}

// Culling: above 10 despawned, a pass every 5 s of game time removes at most 5.
TEST_F(PoolTest, CullingRunsAfterTheDelayAndRemovesAtMostMPerPass) {
    Pool* pool = Pool::Create("Bullet");
    PoolOptions o;
    o.cullDespawned = true;
    o.cullAbove = 10;
    o.cullDelay = 5;
    o.cullMaxPerPass = 5;
    SubPool* sp = AddBullets(pool, o);
    std::vector<Transform*> out;
    for (int i = 0; i < 22; ++i) out.push_back(pool->Spawn("FlyingSword"));
    // Moves the clock off zero, so that the deadline shows whether the delay runs from the despawn
    // or from the pool's creation.
    engine.Step(1, 0.5f);  // t = 0.5
    for (int i = 0; i < 20; ++i) pool->Despawn(out[size_t(i)]);
    // A copy, because culling will change the pool's own list. Its front holds the instances
    // despawned first.
    const std::vector<GameObject*> idle = sp->despawned();
    std::vector<GameObject*> oldest(idle.begin(), idle.begin() + 5);
    // These references turn false when their objects are destroyed, so they can be tested after
    // the culling, when the raw pointers would dangle.
    std::vector<Ref<GameObject>> refs(oldest.begin(), oldest.end());
    // The eleventh despawn goes over the line of 10 at t = 0.5, and 0.5 + 5 gives 5.5. The nine
    // despawns after it do not move the deadline.
    EXPECT_DOUBLE_EQ(sp->nextCullTime(), 5.5);

    // Frames of 0.02 s (a float a hair under 1/50): the pass lands in the frame that reaches 5.5 s.
    struct Check {
        double until;
        int despawned;
    };
    // Twenty idle drop to 15 at 5.5 s and to 10 at 10.5 s. Ten is not above the line, so the count
    // is unchanged at 30 s.
    for (const Check& c : {Check{5.48, 20}, Check{5.5, 15}, Check{10.48, 15}, Check{10.5, 10}, Check{30, 10}}) {
        while (engine.time() < c.until - 1e-4) engine.Frame(0.02f);
        EXPECT_EQ(sp->despawnedCount(), c.despawned) << "at t = " << engine.time();
    }
    for (const auto& r : refs) EXPECT_FALSE(r) << "the longest idle go first";
    EXPECT_EQ(sp->spawnedCount(), 2);
    // A negative time means that no pass is scheduled.
    EXPECT_LT(sp->nextCullTime(), 0);

    // Spawns that bring the surplus down before the pass leave nothing to cull; the next despawn
    // over the line starts a fresh delay from its own time.
    ASSERT_TRUE(pool->Despawn(out[20]));
    // No frame has run since the despawn, so this is the exact time at which the eleventh idle
    // instance started the delay.
    const double t0 = engine.time();
    EXPECT_DOUBLE_EQ(sp->nextCullTime(), t0 + 5);
    // Takes the idle count from 11 back to 10 before the pass is due.
    pool->Spawn("FlyingSword");
    engine.RunFor(6);
    EXPECT_EQ(sp->despawnedCount(), 10);
    EXPECT_LT(sp->nextCullTime(), 0);
    pool->Despawn(out[21]);
    EXPECT_NEAR(sp->nextCullTime(), engine.time() + 5, 1e-9);
    // 4.9 s is short of the 5 s delay, so the surplus instance is still there; the next 0.2 s
    // carries the clock past it.
    engine.RunFor(4.9f);
    EXPECT_EQ(sp->despawnedCount(), 11);
    engine.RunFor(0.2f);
    EXPECT_EQ(sp->despawnedCount(), 10);
}

TEST_F(PoolTest, PoolsAreFoundByNameAndForgetDestroyedThings) {
    EXPECT_EQ(Pool::Find("Enemy"), nullptr);
    Pool* enemies = Pool::Create("Enemy");
    EXPECT_EQ(Pool::Find("Enemy"), enemies);
    // Both ways of asking lead to the same pool.
    EXPECT_EQ(PoolRegistry::Get().Find("Enemy"), enemies);
    enemies->CreateSubPool("Monster", [] { return GameObject::Create("Monster"); });

    // An instance spawned under something that dies goes with it and leaves the pool's lists.
    GameObject* carrier = GameObject::Create("player");
    Transform* orb = enemies->Spawn("Monster", Vector3::zero(), Quaternion::identity(), carrier->transform());
    // Taken while the instance is alive, because asking the transform for its object after the
    // destruction would follow a dead pointer.
    GameObject* orbObject = orb->gameObject();
    Transform* kept = enemies->Spawn("Monster");
    // Destroys the carrier and the instance below it within this call, so the pool's lists must be
    // right at once, without a frame in between.
    GameObject::DestroyImmediate(carrier);
    SubPool* sp = enemies->GetSubPool("Monster");
    EXPECT_EQ(sp->spawnedCount(), 1);
    EXPECT_EQ(sp->spawned().front(), kept->gameObject());
    EXPECT_FALSE(enemies->IsSpawned(orbObject));  // a dangling pointer is only compared, never followed
    // The deferred form: the instance leaves the lists when the frame ends, hence the step before
    // the count is read.
    GameObject::Destroy(kept->gameObject());
    engine.Step();
    EXPECT_EQ(sp->totalCount(), 0);

    // A scene change takes the pool away with its container.
    engine.ClearScene();
    EXPECT_EQ(Pool::Find("Enemy"), nullptr);
    // The name is free again, and the new pool starts without the old one's sub-pools.
    Pool* again = Pool::Create("Enemy");
    EXPECT_EQ(Pool::Find("Enemy"), again);
    EXPECT_EQ(again->Spawn("Monster"), nullptr);  // no sub-pools yet
    EXPECT_TRUE(LogHas(LogType::Error, "Monster"));
}

TEST_F(PoolTest, SubPoolsComeFromFinishedModelLoads) {
    auto& cat = engine.System<AssetCatalogue>();
    int builds = 0;
    cat.RegisterModel("FlyingSword", [&builds] {
        ++builds;
        return GameObject::Create("FlyingSword");
    });
    Pool* pool = Pool::Create("Bullet");
    PoolOptions o;
    o.preload = 5;
    SubPool* made = nullptr;
    AssetHandle h = Assets::Load<ModelAsset>("FlyingSword");
    // The handle is not finished in the frame that asked for it, so building from it is refused
    // with null. Creating the sub-pool belongs in Completed.
    EXPECT_EQ(pool->CreateSubPool(h, o), nullptr);  // not finished yet
    // The handler writes to made through a reference, so made and o must still be alive when the
    // step below completes the load.
    h->Completed += [&](const AssetHandle& done) { made = pool->CreateSubPool(done, o); };
    AssetHandle missing = Assets::Load<ModelAsset>("Symbol");
    missing->Completed += [&](const AssetHandle& done) { EXPECT_EQ(pool->CreateSubPool(done, o), nullptr); };
    engine.Step();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "FlyingSword");
    // Five builds, one per preloaded instance: the load itself did not run the builder.
    EXPECT_EQ(builds, 5);
    EXPECT_TRUE(LogHas(LogType::Error, "\"Symbol\""));

    // The same model twice (two monster slots naming one model) keeps one sub-pool.
    EXPECT_EQ(pool->CreateSubPool(h, o), made);
    EXPECT_EQ(builds, 5);
    Transform* t = pool->Spawn("FlyingSword");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(GameObject::Instantiate(t->gameObject()), nullptr);  // pooled instances remember their model
    // Copying the pooled instance runs the model's builder once more, 5 to 6, whereas the spawn
    // before it used a preloaded instance.
    EXPECT_EQ(builds, 6);
}

}  // namespace

// Physics at the heaviest load a stage reaches: 2,500 trigger projectiles in flight among 50 monsters, and
// 20 searchers casting 140 Enemy-only rays each. One fixed step of our world against the same scene in Bullet.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "platform/Transform.h"

#ifdef CORVANE_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

using namespace corvane::platform;

namespace {

constexpr int kShots = 2500;
constexpr int kMonsters = 50;
constexpr int kSearchers = 20;
// Keep this even and in step with the 70 in MakeScene: half the rays go to each side, and the
// division by 70 puts the outermost ray exactly on the spread angle.
constexpr int kRaysPerFan = 140;
constexpr float kStageLength = 25;  // the stretch ahead of the player that holds everything
constexpr float kShotRadius = 0.15f;
// Full edge lengths, as our BoxCollider takes them; Bullet wants half extents, so BulletScene
// halves both sizes.
const Vector3 kSwordSize{0.2f, 0.2f, 0.6f};
const Vector3 kMonsterSize{1, 2, 1};
// Layer numbers, used as bits in the masks: 1 << 6 is 64 for monsters, 1 << 7 is 128 for shots.
constexpr int kEnemyLayer = 6, kBulletLayer = 7;

// The scene as plain numbers, so both engines build exactly the same one.
struct Scene {
    // The position changes as the run goes on, so each engine holds a Scene of its own and moves
    // its own copy.
    struct Shot {
        Vector3 pos;
        float step;  // z advance per fixed step
        bool sphere;
    };
    struct Ray {
        Vector3 origin, dir;
        float length;
    };
    std::vector<Shot> shots;
    std::vector<Vector3> monsters;
    std::vector<Ray> rays;
};

// Projectiles fill a band 5 wide and 0.4 high over the whole stretch, at mixed speeds, so they keep
// overtaking one another: denser than a real volley fan (which spreads up to 15 wide), so about 9,000
// pairs touch at once and some 600 contacts begin every step.
Scene MakeScene() {
    // The fixed seed makes repeated calls return the same scene. All values come from this one
    // sequence, so adding or reordering a draw changes everything generated after it.
    Random rnd(2024);
    Scene s;
    // Three of every five shots are spheres and two are boxes, 1500 and 1000 in all. The speed of
    // 2 to 8 units a second is turned into an advance per fixed step here, so moving a shot later
    // is one addition.
    for (int i = 0; i < kShots; ++i)
        s.shots.push_back({{rnd.Range(-2.5f, 2.5f), rnd.Range(0.8f, 1.2f), rnd.Range(0.0f, kStageLength)},
                           rnd.Range(2.0f, 8.0f) * Engine::kFixedDeltaTime, i % 5 < 3});
    for (int i = 0; i < kMonsters; ++i)
        s.monsters.push_back({rnd.Range(-1.2f, 1.2f), 1, rnd.Range(3.0f, kStageLength)});
    // One lightning fan (+-90 deg) from the player, and hovering symbols' fans (+-45 deg) around it.
    for (int f = 0; f < kSearchers; ++f) {
        const bool lightning = f == 0;
        // Drawn for the lightning fan too, though its origin is fixed. The others start on a
        // circle of radius r around the player, at angle th.
        const float th = rnd.Range(-3.14f, 3.14f), r = rnd.Range(0.5f, 1.0f);
        const float height = 1 + rnd.Range(0.5f, 1.0f);
        const Vector3 origin = lightning ? Vector3{0, 1, 0} : Vector3{std::cos(th) * r, height, std::sin(th) * r};
        const float length = lightning ? 10 : rnd.Range(10.0f, 15.0f);
        const float spread = lightning ? 90.0f : 45.0f;
        // k starts at 1, so no ray points straight ahead. The lightning fan steps by 90/70, about
        // 1.29 degrees, and reaches 90 at k = 70; the narrower fans step by half that.
        for (int k = 1; k <= kRaysPerFan / 2; ++k)
            for (float sign : {-1.0f, 1.0f}) {
                // Angle 0 is +z, so the direction has unit length and lies level: k = 35 of the
                // lightning fan on the positive side is 45 degrees, (0.707, 0, 0.707).
                const float a = sign * float(k) * spread / 70.0f * kDeg2Rad;
                s.rays.push_back({origin, {std::sin(a), 0, std::cos(a)}, length});
            }
    }
    return s;
}

// Sends a shot that passes the end back to the start, so the density stays the same however long
// the run is. One subtraction is enough because a step is far shorter than the stretch: with a
// step of 0.1, 24.95 goes to 25.05 and then to 0.05.
void Advance(Scene::Shot& s) {
    s.pos.z += s.step;
    if (s.pos.z > kStageLength) s.pos.z -= kStageLength;
}

// --- ours ------------------------------------------------------------------------------------------

struct Ours {
    Scene scene = MakeScene();
    Engine engine{1};
    std::vector<Transform*> shots;
    PhysicsWorld* world = nullptr;

    // shotsTouchShots false: the stage could tell the projectile layer to ignore itself.
    explicit Ours(bool shotsTouchShots = true) {
        engine.log().SetConsole(false);
        // Set before the first pass below, so shot pairs are left out from the start.
        if (!shotsTouchShots) Physics::IgnoreLayerCollision(kBulletLayer, kBulletLayer);
        // Projectiles live in the bullet pool's container at the origin, as in a stage.
        auto* pool = GameObject::Create("Bullet");
        // The container stands at the origin, so a shot's local position equals its scene
        // position. The transforms are kept in scene order, because Move matches the two lists by
        // index.
        for (const Scene::Shot& s : scene.shots) {
            auto* go = GameObject::Create("shot");
            go->SetLayer(kBulletLayer);
            go->transform()->SetParent(pool->transform(), false);
            go->transform()->SetLocalPosition(s.pos);
            if (s.sphere) go->AddComponent<SphereCollider>(kShotRadius);
            else go->AddComponent<BoxCollider>(kSwordSize);
            shots.push_back(go->transform());
        }
        for (const Vector3& p : scene.monsters) {
            auto* go = GameObject::Create("monster");
            go->SetLayer(kEnemyLayer);
            go->transform()->SetPosition(p);
            go->transform()->SetEulerAngles({0, 180, 0});  // facing the player, as spawned
            go->AddComponent<BoxCollider>(kMonsterSize);
        }
        world = &Physics::world();
        // Running this pass here keeps the burst of new overlaps out of the first timed iteration.
        world->AfterFixedStep();  // the first pass reports every overlap as new
    }
    void Move() {
        for (size_t i = 0; i < shots.size(); ++i) {
            Advance(scene.shots[i]);
            shots[i]->SetLocalPosition(scene.shots[i].pos);
        }
    }
    // The mask lets only the monsters' layer be hit, so the shots never stop a ray. The count
    // starts afresh on each call and covers 20 fans of 140, 2800 rays.
    int Rays() {
        int hits = 0;
        RaycastHit hit;
        for (const Scene::Ray& r : scene.rays)
            hits += Physics::Raycast(r.origin, r.dir, r.length, 1 << kEnemyLayer, hit);
        return hits;
    }
};

// These counters show whether the two engines did comparable work: times are worth comparing only
// where pairs and hits are close.
void Report(benchmark::State& state, double pairs, double hits) {
    state.counters["pairs"] = pairs;
    state.counters["rayHits"] = hits;
}

// One whole fixed step: move the projectiles, find the contacts, cast the searchers' rays.
void StepOurs(benchmark::State& state, bool shotsTouchShots) {
    // The contact pass follows the move so that it sees the new positions. hits is overwritten in
    // each step, so the report gives the last step's figures and not a sum.
    Ours o(shotsTouchShots);
    int hits = 0;
    for (auto _ : state) {
        o.Move();
        o.world->AfterFixedStep();
        hits = o.Rays();
        benchmark::DoNotOptimize(hits);
    }
    Report(state, o.world->overlapCount(), hits);
}

void BM_PhysicsOverlaps_Ours(benchmark::State& state) {
    Ours o;
    for (auto _ : state) {
        o.Move();
        o.world->AfterFixedStep();
    }
    // The 0 means that no rays were cast, not that they all missed.
    Report(state, o.world->overlapCount(), 0);
}

// Nothing moves here; the constructor's pass has already taken in the colliders, so each iteration
// repeats the same casts.
void BM_PhysicsRays_Ours(benchmark::State& state) {
    Ours o;
    int hits = 0;
    for (auto _ : state) {
        hits = o.Rays();
        benchmark::DoNotOptimize(hits);
    }
    Report(state, o.world->overlapCount(), hits);
}

void BM_PhysicsStep_Ours(benchmark::State& state) { StepOurs(state, true); }
void BM_PhysicsStepNoShotPairs_Ours(benchmark::State& state) { StepOurs(state, false); }

BENCHMARK(BM_PhysicsStep_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepNoShotPairs_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsOverlaps_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRays_Ours)->Unit(benchmark::kMicrosecond);

// --- Bullet ------------------------------------------------------------------------------------------

#ifdef CORVANE_HAVE_BULLET

struct BulletScene {
    // Member order matters: the dispatcher is built on the config, and the world on all three
    // before it. The shapes are shared by pointer among all objects, so they have to outlive them.
    Scene scene = MakeScene();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btSphereShape shotSphere{kShotRadius};
    // Bullet boxes take half extents: 0.2, 0.2, 0.6 becomes 0.1, 0.1, 0.3.
    btBoxShape swordBox{btVector3(kSwordSize.x, kSwordSize.y, kSwordSize.z) * 0.5f};
    btBoxShape monsterBox{btVector3(kMonsterSize.x, kMonsterSize.y, kMonsterSize.z) * 0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> shots, monsters;

    explicit BulletScene(bool shotsTouchShots = true) {
        world.setForceUpdateAllAabbs(false);  // the monsters stand still
        // -1 has all bits set and accepts every group. Clearing bit 7 makes the test between two
        // shots give 0, so the broadphase makes no pair of them, while shots and monsters still
        // accept each other.
        const int shotMask = shotsTouchShots ? -1 : ~(1 << kBulletLayer);
        for (const Scene::Shot& s : scene.shots) {
            auto o = std::make_unique<btCollisionObject>();
            // The cast gives both branches of the conditional one pointer type, which the two
            // shape classes do not have by themselves.
            o->setCollisionShape(s.sphere ? static_cast<btCollisionShape*>(&shotSphere) : &swordBox);
            // The flag marks the object as one that pushes nothing, like a trigger; its contacts
            // are still found and can be read from the manifolds.
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->getWorldTransform().setIdentity();
            o->getWorldTransform().setOrigin({s.pos.x, s.pos.y, s.pos.z});
            world.addCollisionObject(o.get(), 1 << kBulletLayer, shotMask);
            shots.push_back(std::move(o));
        }
        for (const Vector3& p : scene.monsters) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&monsterBox);
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_STATIC_OBJECT);
            o->getWorldTransform().setIdentity();
            o->getWorldTransform().setOrigin({p.x, p.y, p.z});
            world.addCollisionObject(o.get(), 1 << kEnemyLayer, -1);
            o->setActivationState(ISLAND_SLEEPING);  // no aabb updates, no monster-monster pairs
            monsters.push_back(std::move(o));
        }
        // The counterpart of the first pass in Ours: the initial pairs and manifolds are made
        // before the timing starts.
        world.updateAabbs();
        world.performDiscreteCollisionDetection();
    }
    // The world holds plain pointers to the objects, and the vectors are destroyed before it, so
    // the objects are taken out first.
    ~BulletScene() {
        for (auto& o : shots) world.removeCollisionObject(o.get());
        for (auto& o : monsters) world.removeCollisionObject(o.get());
    }
    // Uses the same Advance as ours, so after equal numbers of steps the shots stand in the same
    // places. Only the transform is written; the next detection call brings the bounding boxes up
    // to date.
    void Move() {
        for (size_t i = 0; i < shots.size(); ++i) {
            Advance(scene.shots[i]);
            const Vector3& p = scene.shots[i].pos;
            shots[i]->getWorldTransform().setOrigin({p.x, p.y, p.z});
        }
    }
    // Touching pairs, as a trigger service would read them off the manifolds.
    int Pairs() {
        // A manifold may exist for two objects that are merely close, so a pair counts only with a
        // point at distance 0 or less. The break counts it once: two boxes touching at four points
        // are one pair.
        int pairs = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            for (int c = 0; c < pm->getNumContacts(); ++c)
                if (pm->getContactPoint(c).getDistance() <= 0) {
                    ++pairs;
                    break;
                }
        }
        return pairs;
    }
    int Rays() {
        int hits = 0;
        for (const Scene::Ray& r : scene.rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            // Bullet casts between two points, so direction and length become an end point: from
            // (0, 1, 0) along (0.707, 0, 0.707) for 10 units it is about (7.07, 1, 7.07).
            const btVector3 to = from + btVector3(r.dir.x, r.dir.y, r.dir.z) * r.length;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // The filter works both ways: group -1 gets the ray past an object's own mask, and the
            // mask on the next line leaves only monsters to hit.
            cb.m_collisionFilterGroup = -1;
            cb.m_collisionFilterMask = 1 << kEnemyLayer;
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        return hits;
    }
};

// Reading the pairs is inside the timing, because a trigger service on Bullet would have to do it
// in each step to learn what touches.
void StepBullet(benchmark::State& state, bool shotsTouchShots) {
    BulletScene b(shotsTouchShots);
    int pairs = 0, hits = 0;
    for (auto _ : state) {
        b.Move();
        b.world.performDiscreteCollisionDetection();
        pairs = b.Pairs();
        hits = b.Rays();
        benchmark::DoNotOptimize(pairs + hits);
    }
    Report(state, pairs, hits);
}

void BM_PhysicsOverlaps_Bullet(benchmark::State& state) {
    BulletScene b;
    int pairs = 0;
    for (auto _ : state) {
        b.Move();
        b.world.performDiscreteCollisionDetection();
        pairs = b.Pairs();
        benchmark::DoNotOptimize(pairs);
    }
    Report(state, pairs, 0);
}

void BM_PhysicsRays_Bullet(benchmark::State& state) {
    BulletScene b;
    int hits = 0;
    for (auto _ : state) {
        hits = b.Rays();
        benchmark::DoNotOptimize(hits);
    }
    // No detection runs in the loop, so these pairs come from the constructor's pass.
    Report(state, b.Pairs(), hits);
}

void BM_PhysicsStep_Bullet(benchmark::State& state) { StepBullet(state, true); }
// False clears the shot bit from the shots' mask, the counterpart of IgnoreLayerCollision in our
// world.
void BM_PhysicsStepNoShotPairs_Bullet(benchmark::State& state) { StepBullet(state, false); }

BENCHMARK(BM_PhysicsStep_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepNoShotPairs_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsOverlaps_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRays_Bullet)->Unit(benchmark::kMicrosecond);

#endif  // CORVANE_HAVE_BULLET

}  // namespace

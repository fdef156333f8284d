// Object pools: a named pool is a component on its container object and holds one sub-pool per
// model. Instances are made once and handed out again and again instead of being created and
// destroyed during play.
//
//   Pool* bullets = Pool::Create("Bullet");                  // or go->AddComponent<Pool>("Bullet")
//   PoolOptions o;
//   o.preload = 5; o.limitInstances = false; o.limitAmount = 50; o.limitFifo = false;
//   o.cullDespawned = true; o.cullAbove = 10; o.cullDelay = 5; o.cullMaxPerPass = 5;
//   bullets->CreateSubPool(loadHandle, o);                   // a finished ModelAsset load; item = its key
//   Transform* t = Pool::Find("Bullet")->Spawn("FlyingSword");  // active, world origin, unrotated
//   ...
//   Pool::Find("Bullet")->Despawn(t);                          // inactive again (its routines stop)
//
// Spawn places the instance under the pool's container (or the given parent) at the given world
// position and rotation (origin and identity by default), puts back the local scale the model was
// built with, and only then activates it, so OnEnable sees the new pose. Spawning a new instance runs
// the model's factory (the object is deactivated at once and then handed out like a reused one).
// Despawn deactivates the instance, which stops every routine of its components, and puts it back
// under the container. Despawning something the pool did not spawn is logged and ignored.
//
// Options (per sub-pool): `preload` instances are made at creation; with `limitInstances` a sub-pool
// never holds more than `limitAmount` instances: at the cap a spawn takes the longest-spawned instance
// back first when `limitFifo` is on (skipping one the game has destroyed), and otherwise gives null.
// With `cullDespawned`, once more than `cullAbove` instances sit despawned, a culling pass runs
// `cullDelay` seconds of game time later and destroys the longest-idle surplus, at most
// `cullMaxPerPass` of them (0 = no cap); passes repeat every `cullDelay` seconds from the first while
// the surplus lasts.
//
// Pools are found by name through the engine's PoolRegistry (Pool::Find); the newest live pool of a
// name wins. Destroying the container destroys the instances under it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Asset.h"
#include "platform/AssetOperation.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace corvane::platform {

class GameObject;
class Transform;
class Pool;

struct PoolOptions {
    int preload = 0;
    bool limitInstances = false;
    int limitAmount = 100;
    bool limitFifo = false;
    bool cullDespawned = false;
    int cullAbove = 50;
    float cullDelay = 60.0f;
    int cullMaxPerPass = 5;
};

// What a pool knows of one of its instances. An instance is in at most one of its sub-pool's two
// lines (spawned, idle), linked through these records, so that taking one out costs the same however
// many there are.
class SubPool;
struct PoolMember;
struct PoolLine {
    PoolMember* head = nullptr;  // the oldest
    PoolMember* tail = nullptr;
    int count = 0;
    void PushBack(PoolMember* m);
    void Remove(PoolMember* m);
    // The line as a list, oldest first, rebuilt only after the line changed (so a reference taken
    // from it stays good until then).
    const std::vector<GameObject*>& Objects() const;

private:
    uint64_t changes_ = 0;
    mutable uint64_t viewAt_ = ~0ull;
    mutable std::vector<GameObject*> view_;
};
struct PoolMember {
    SubPool* subPool = nullptr;
    GameObject* object = nullptr;
    Vector3 scale;  // the local scale the model was built with
    bool spawned = false;
    PoolLine* line = nullptr;  // the line it is in, or none (between two lines, inside a hook)
    PoolMember *prev = nullptr, *next = nullptr;
};

// The instances of one model inside a pool.
class SubPool {
public:
    using Factory = ModelAsset::Factory;

    const std::string& name() const { return name_; }
    const PoolOptions& options() const { return options_; }
    Pool* pool() const { return pool_; }

    int spawnedCount() const { return spawned_.count; }
    int despawnedCount() const { return despawned_.count; }
    int totalCount() const { return spawnedCount() + despawnedCount(); }
    // Instances made over the sub-pool's life (reuse keeps this flat).
    int createdCount() const { return created_; }
    const std::vector<GameObject*>& spawned() const { return spawned_.Objects(); }      // oldest spawn first
    const std::vector<GameObject*>& despawned() const { return despawned_.Objects(); }  // longest idle first
    // Game time of the next culling pass; negative when none is due.
    double nextCullTime() const { return nextCull_; }

private:
    friend class Pool;
    SubPool(Pool* pool, std::string name, std::shared_ptr<const Factory> factory, const PoolOptions& o);
    GameObject* MakeInstance();
    void ScheduleCull(double now);
    void Cull(double now);

    Pool* pool_;
    std::string name_;
    std::shared_ptr<const Factory> factory_;
    PoolOptions options_;
    PoolLine spawned_;
    PoolLine despawned_;
    double nextCull_ = -1;
    int created_ = 0;
};

class Pool : public Component {
public:
    // Registers the pool under `poolName` at once.
    explicit Pool(std::string poolName);
    ~Pool() override;

    // A new container object named `poolName` (at the origin, under `parent` if given) with its pool.
    static Pool* Create(const std::string& poolName, Transform* parent = nullptr);
    // The newest live pool of that name, or null.
    static Pool* Find(std::string_view poolName);

    const std::string& poolName() const { return poolName_; }
    Transform* container() const { return transform(); }

    // A sub-pool for a model; the item name is what Spawn asks for. Creating a second sub-pool of a
    // name keeps the first (logged) and returns it. A failed or unfinished load gives null (logged).
    SubPool* CreateSubPool(const std::string& itemName, SubPool::Factory factory, const PoolOptions& options = {});
    SubPool* CreateSubPool(const ModelAsset& model, const PoolOptions& options = {});  // item = model key
    SubPool* CreateSubPool(const AssetHandle& loadedModel, const PoolOptions& options = {});
    SubPool* GetSubPool(std::string_view itemName) const;
    bool HasSubPool(std::string_view itemName) const { return GetSubPool(itemName) != nullptr; }
    const std::vector<std::unique_ptr<SubPool>>& subPools() const { return subPools_; }

    // An active instance of the item, or null (logged) when the pool has no such item or the item is
    // at its cap without FIFO.
    Transform* Spawn(std::string_view itemName);
    Transform* Spawn(std::string_view itemName, const Vector3& position, const Quaternion& rotation);
    Transform* Spawn(std::string_view itemName, const Vector3& position, const Quaternion& rotation, Transform* parent);
    // True when the instance went back into the pool.
    bool Despawn(GameObject* instance);
    bool Despawn(Transform* instance);
    void DespawnAll();
    bool IsSpawned(const GameObject* instance) const;
    bool IsSpawned(const Transform* instance) const;
    // The sub-pool an instance belongs to, or null.
    SubPool* SubPoolOf(const GameObject* instance) const;
    int spawnedCount() const;


private:
    friend class PoolRegistry;
    friend class SubPool;
    void RunCulling(double now);
    void ForgetInstance(const Object* o);  // an instance was destroyed from outside
    // A live object's record when it is one of this pool's instances.
    PoolMember* MemberOf(const GameObject* instance) const;
    void Detach();                         // the pool component itself is going

    std::string poolName_;
    std::vector<std::unique_ptr<SubPool>> subPools_;
    // Every instance of every sub-pool (the map's records stay put, so the lines and the instances
    // themselves point at them).
    std::unordered_map<const Object*, PoolMember> members_;
    bool registered_ = false;
};

}  // namespace corvane::platform

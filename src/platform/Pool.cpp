/*
 * Hands out instances of a model, takes them back and destroys the idle surplus. Pool::Spawn tries
 * the idle line first, then a recycled instance once the limit is reached, and otherwise
 * MakeInstance; Despawn moves the record back to the idle line and may arm a culling pass, which
 * RunCulling carries out later. The records in members_ are the shared state: the lines are
 * threaded through them and the instances point back at them, so a record must leave its line and
 * its object before it is erased.
 */
#include "platform/Pool.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PoolRegistry.h"
#include "platform/Transform.h"

namespace corvane::platform {

namespace {
// Clock slack for culling: a pass due at t runs in the frame whose time reaches t, even when float
// frame times add up a hair short of it.
constexpr double kTimeSlack = 1e-6;

std::string Q(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

// Builds a log line by appending (g++ 12 misreads `"literal" + std::string` chains as overlapping copies).
template <class... Parts>
std::string Line(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}
}  // namespace

// --- lines ------------------------------------------------------------------------------------------------

void PoolLine::PushBack(PoolMember* m) {
    // The record must be in no line when it arrives: its old links are overwritten, which would
    // leave a former line with broken neighbours.
    m->line = this;
    m->prev = tail;
    m->next = nullptr;
    if (tail) tail->next = m;
    else head = m;
    tail = m;
    ++count;
    ++changes_;
}

void PoolLine::Remove(PoolMember* m) {
    // A record in another line, or in none, is left alone, so a wrong call can't spoil this line's
    // count or ends.
    if (m->line != this) return;
    if (m->prev) m->prev->next = m->next;
    else head = m->next;
    if (m->next) m->next->prev = m->prev;
    else tail = m->prev;
    m->line = nullptr;
    m->prev = m->next = nullptr;
    --count;
    ++changes_;
}

const std::vector<GameObject*>& PoolLine::Objects() const {
    // viewAt_ starts at the largest value and changes_ at 0, so the first call builds the list
    // even for an untouched line.
    if (viewAt_ != changes_) {
        view_.clear();
        for (const PoolMember* m = head; m; m = m->next) view_.push_back(m->object);
        viewAt_ = changes_;
    }
    return view_;
}

// --- sub-pool -------------------------------------------------------------------------------------------

SubPool::SubPool(Pool* pool, std::string name, std::shared_ptr<const Factory> factory, const PoolOptions& o)
    : pool_(pool), name_(std::move(name)), factory_(std::move(factory)), options_(o) {}

// The new record is in no line yet: CreateSubPool pushes it to the idle line, Spawn to the spawned
// one. Null means that the factory threw a std::exception or built nothing, and then neither
// members_ nor the count has changed.
GameObject* SubPool::MakeInstance() {
    GameObject* go = nullptr;
    try {
        go = (*factory_)();
    } catch (const std::exception& e) {
        Debug::LogException(Line("pool ", Q(pool_->poolName()), ": model ", Q(name_), " failed to build: ", e.what()));
        return nullptr;
    }
    if (!go) {
        Debug::LogError(Line("pool ", Q(pool_->poolName()), ": model ", Q(name_), " built no object"));
        return nullptr;
    }
    go->SetSourceFactory(factory_);
    go->SetActive(false);
    go->transform()->SetParent(pool_->container(), false);
    PoolMember& m = pool_->members_[go];
    m.subPool = this;
    m.object = go;
    go->poolMember_ = &m;
    // Taken before the game gets the object, so that Spawn can undo scaling done during play.
    m.scale = go->transform()->localScale();
    ++created_;
    return go;
}

void SubPool::ScheduleCull(double now) {
    // With cullAbove 10 the eleventh idle instance arms the pass. A pass already due keeps its
    // time, so further despawns don't push it back.
    if (!options_.cullDespawned || nextCull_ >= 0) return;
    if (despawnedCount() > options_.cullAbove) nextCull_ = now + double(options_.cullDelay);
}

void SubPool::Cull(double now) {
    if (nextCull_ < 0 || now + kTimeSlack < nextCull_) return;
    // With 23 idle, cullAbove 10 and cullMaxPerPass 5, the surplus is 13 and this pass destroys 5;
    // if nothing else changes, the next two destroy 5 and 3 and the passes end. When spawns have
    // drained the line meanwhile, the surplus is zero or less and the loop is skipped.
    int surplus = despawnedCount() - options_.cullAbove;
    if (options_.cullMaxPerPass > 0) surplus = std::min(surplus, options_.cullMaxPerPass);
    for (int i = 0; i < surplus && despawned_.head; ++i) {
        GameObject* go = despawned_.head->object;  // the longest idle
        // Unlinked and forgotten before the object dies: erase frees the record, and a
        // ForgetInstance call for this object then finds nothing to do.
        despawned_.Remove(despawned_.head);
        go->poolMember_ = nullptr;
        pool_->members_.erase(go);
        GameObject::DestroyImmediate(go);
    }
    // The next pass keeps the rhythm of the first, so pass k runs k delays after the despawn.
    if (options_.cullDespawned && despawnedCount() > options_.cullAbove)
        nextCull_ += double(options_.cullDelay);
    else
        nextCull_ = -1;
}

// --- pool -------------------------------------------------------------------------------------------------

Pool::Pool(std::string poolName) : poolName_(std::move(poolName)) {
    members_.reserve(64);
    PoolRegistry::Get().Add(this);
    registered_ = true;
}

Pool::~Pool() {
    // After Detach registered_ is false and the registry is left alone.
    if (!registered_) return;
    if (Engine* e = Engine::Current())
        if (auto* r = e->GetSystem<PoolRegistry>()) r->Remove(this);
}

Pool* Pool::Create(const std::string& poolName, Transform* parent) {
    GameObject* go = GameObject::Create(poolName);
    if (parent) go->transform()->SetParent(parent, false);
    return go->AddComponent<Pool>(poolName);
}

Pool* Pool::Find(std::string_view poolName) { return PoolRegistry::Get().Find(poolName); }

SubPool* Pool::CreateSubPool(const std::string& itemName, SubPool::Factory factory, const PoolOptions& options) {
    return CreateSubPool(ModelAsset(itemName, std::move(factory)), options);
}

SubPool* Pool::CreateSubPool(const ModelAsset& model, const PoolOptions& options) {
    if (SubPool* existing = GetSubPool(model.name())) {
        Debug::LogWarning(Line("pool ", Q(poolName_), " already has the item ", Q(model.name()), "; keeping it"));
        return existing;
    }
    // Both the pointer and the function behind it can be empty, and MakeInstance calls through
    // them without looking.
    if (!model.factory() || !*model.factory()) {
        Debug::LogError(Line("pool ", Q(poolName_), ": item ", Q(model.name()), " has no model factory"));
        return nullptr;
    }
    // The private constructor rules out std::make_unique. sp stays good if subPools_ grows, since
    // the vector moves only the owning pointers.
    subPools_.push_back(std::unique_ptr<SubPool>(new SubPool(this, model.name(), model.factory(), options)));
    SubPool* sp = subPools_.back().get();
    int n = options.preload;
    // A preload of 20 with a limit of 12 makes 12. The first failed build ends the loop, and the
    // sub-pool is still returned with the instances made so far.
    if (options.limitInstances) n = std::min(n, options.limitAmount);
    for (int i = 0; i < n; ++i) {
        GameObject* go = sp->MakeInstance();
        if (!go) break;
        sp->despawned_.PushBack(go->poolMember_);
    }
    return sp;
}

SubPool* Pool::CreateSubPool(const AssetHandle& loadedModel, const PoolOptions& options) {
    std::shared_ptr<ModelAsset> model = loadedModel ? loadedModel->Result<ModelAsset>() : nullptr;
    if (!model) {
        // The order matters: there must be a handle before it can be asked, and a finished load
        // before a missing error text can mean that the asset is not a model.
        std::string why = !loadedModel             ? std::string("no load handle")
                          : !loadedModel->IsDone() ? Line("the load of ", Q(loadedModel->Key()), " has not finished")
                          : loadedModel->Error().empty() ? Line(Q(loadedModel->Key()), " is not a model")
                                                         : loadedModel->Error();
        Debug::LogError(Line("pool ", Q(poolName_), ": cannot create a sub-pool: ", why));
        return nullptr;
    }
    return CreateSubPool(*model, options);
}

SubPool* Pool::GetSubPool(std::string_view itemName) const {
    for (const auto& sp : subPools_)
        if (sp->name_ == itemName) return sp.get();
    return nullptr;
}

Transform* Pool::Spawn(std::string_view itemName) {
    return Spawn(itemName, Vector3::zero(), Quaternion::identity(), nullptr);
}

Transform* Pool::Spawn(std::string_view itemName, const Vector3& position, const Quaternion& rotation) {
    return Spawn(itemName, position, rotation, nullptr);
}

Transform* Pool::Spawn(std::string_view itemName, const Vector3& position, const Quaternion& rotation,
                       Transform* parent) {
    SubPool* sp = GetSubPool(itemName);
    if (!sp) {
        Debug::LogError(Line("pool ", Q(poolName_), " has no item ", Q(itemName)));
        return nullptr;
    }
    // The head is the longest idle, so instances take turns. One that is being destroyed can still
    // be in the line and is stepped over.
    PoolMember* m = sp->despawned_.head;
    while (m && m->object->IsDestroying()) m = m->next;
    if (m) {
        sp->despawned_.Remove(m);
    } else {
        const PoolOptions& o = sp->options_;
        // Idle and spawned instances both count. With limitAmount 3 and A, B, C spawned in that
        // order, limitFifo takes A back and leaves B, C, A; without it oldest stays null and so
        // does the result.
        if (o.limitInstances && sp->totalCount() >= o.limitAmount) {
            // First in, first out: the longest-spawned instance is taken back and handed out anew;
            // one that is being destroyed (gone at the end of the frame) is not handed out again.
            PoolMember* oldest = o.limitFifo ? sp->spawned_.head : nullptr;
            while (oldest && oldest->object->IsDestroying()) oldest = oldest->next;
            if (!oldest) {
                Debug::Log(Line("pool ", Q(poolName_), ": item ", Q(itemName), " is at its limit of ",
                                std::to_string(o.limitAmount)));
                return nullptr;
            }
            m = oldest;
            sp->spawned_.Remove(m);
            // Cleared before SetActive, so a handler that despawns the instance while it is
            // switched off is told that it is already despawned. Being in no line, it can't be
            // picked by a nested Spawn either.
            m->spawned = false;
            m->object->SetActive(false);
        } else {
            GameObject* made = sp->MakeInstance();
            if (!made) return nullptr;
            m = made->poolMember_;
        }
    }
    GameObject* go = m->object;
    // Filed as spawned before SetActive(true), so an OnEnable may already despawn it; t is
    // returned all the same. The parent is set before the pose, because position and rotation are
    // world values.
    sp->spawned_.PushBack(m);
    m->spawned = true;
    Transform* t = go->transform();
    t->SetParent(parent ? parent : container(), false);
    t->SetLocalScale(m->scale);
    t->SetPosition(position);
    t->SetRotation(rotation);
    go->SetActive(true);
    return t;
}

bool Pool::Despawn(Transform* instance) { return Despawn(instance ? instance->gameObject() : nullptr); }

bool Pool::Despawn(GameObject* go) {
    if (!go) {
        Debug::LogError(Line("pool ", Q(poolName_), ": despawn of nothing ignored"));
        return false;
    }
    // MemberOf reads the object, so go must be live. An instance of another pool is refused like a
    // stranger.
    PoolMember* member = MemberOf(go);
    if (!member) {
        Debug::LogError(
            Line("pool ", Q(poolName_), ": ", Q(go->name()), " was not spawned by this pool; despawn ignored"));
        return false;
    }
    if (!member->spawned) {
        Debug::LogWarning(Line("pool ", Q(poolName_), ": ", Q(go->name()), " is already despawned"));
        return false;
    }
    PoolMember& m = *member;
    SubPool& sp = *m.subPool;
    // The lines change before any hook runs, so an OnDisable that despawns again finds it returned.
    m.spawned = false;
    if (m.line) m.line->Remove(&m);
    sp.despawned_.PushBack(&m);
    go->SetActive(false);
    if (go->transform()->parent() != container()) go->transform()->SetParent(container(), false);
    // Comes after the push, so the count it checks includes this instance.
    sp.ScheduleCull(Engine::Get().time());
    return true;
}

// Each Despawn takes the head out of the line, so the head is read anew every turn. A refusal ends
// the loop for that sub-pool, which would otherwise spin on the same head.
void Pool::DespawnAll() {
    for (auto& sp : subPools_)
        while (sp->spawned_.head)
            if (!Despawn(sp->spawned_.head->object)) break;
}

PoolMember* Pool::MemberOf(const GameObject* go) const {
    PoolMember* m = go ? go->poolMember_ : nullptr;
    return m && m->subPool->pool_ == this ? m : nullptr;
}

// These two may be asked about an object that is gone (its pointer is only compared): they search
// the records instead of reading the object.
bool Pool::IsSpawned(const GameObject* go) const {
    auto it = members_.find(go);
    return it != members_.end() && it->second.spawned;
}

// Unlike the overload for objects, this one reads the transform, so t must be null or live.
bool Pool::IsSpawned(const Transform* t) const { return t && IsSpawned(t->gameObject()); }

SubPool* Pool::SubPoolOf(const GameObject* go) const {
    auto it = members_.find(go);
    return it == members_.end() ? nullptr : it->second.subPool;
}

int Pool::spawnedCount() const {
    int n = 0;
    for (const auto& sp : subPools_) n += sp->spawnedCount();
    return n;
}

void Pool::RunCulling(double now) {
    // Goes by index because destroying instances can run game code, and a sub-pool added there may
    // reallocate the vector.
    for (size_t i = 0; i < subPools_.size(); ++i) subPools_[i]->Cull(now);
}

void Pool::ForgetInstance(const Object* o) {
    // Objects without a record here are ignored, culled instances included. For the others the
    // record leaves its line before erase frees it.
    auto it = members_.find(o);
    if (it == members_.end()) return;
    if (PoolLine* line = it->second.line) line->Remove(&it->second);
    if (it->second.object->poolMember_ == &it->second) it->second.object->poolMember_ = nullptr;
    members_.erase(it);
}

// Empties the sub-pools but destroys no instance. The back pointers are cleared while the records
// can still be walked; the lines are reset because their ends would point into freed records.
void Pool::Detach() {
    registered_ = false;
    for (auto& entry : members_)
        if (PoolMember& m = entry.second; m.object->poolMember_ == &m) m.object->poolMember_ = nullptr;
    members_.clear();
    for (auto& sp : subPools_) {
        sp->spawned_ = {};
        sp->despawned_ = {};
        sp->nextCull_ = -1;
    }
}

}  // namespace corvane::platform

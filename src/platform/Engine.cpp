#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <ctime>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace corvane::platform {

namespace {
Engine* g_current = nullptr;
// Serials never repeat within a process, so a handle from an earlier engine can never match.
uint64_t g_nextSerial = 1;
}  // namespace

void Engine::PublishRegistry() const {
    ObjectRegistry::slots_ = slots_.data();
    ObjectRegistry::count_ = uint32_t(slots_.size());
}

Engine::Engine(uint32_t seed) : routines_(std::make_unique<RoutineScheduler>()), random_(seed) {
    previous_ = g_current;
    g_current = this;
    // Every object starts on layer 0; the program names the others it uses (SetLayerName).
    layerNames_[0] = kDefaultLayerName;
    slots_.reserve(1024);
    objects_.reserve(1024);
    owned_.reserve(1024);
    for (auto& list : frameLists_) list.reserve(1024);
    pendingDestroys_.reserve(256);
    PublishRegistry();
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still talk to systems), then routines, then systems. A hook
    // may make new objects while the scene goes down; a few more passes take those too.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) DestroyEachAlive(RootObjects());
    routines_->StopEverything();
    systems_.clear();
    systemsByType_.clear();
    g_current = previous_;
    if (previous_) {
        previous_->PublishRegistry();
    } else {
        ObjectRegistry::slots_ = nullptr;
        ObjectRegistry::count_ = 0;
    }
}

Engine& Engine::Get() {
    assert(g_current && "no Engine: construct a platform::Engine before using scene objects");
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

void Engine::ReportFailure(const char* where, const char* what) {
    Debug::LogException(std::string(what) + " (in " + where + ")");
}

// --- registry ----------------------------------------------------------------------------------------

void Engine::RegisterObject(Object* o) {
    uint32_t idx;
    if (!freeSlots_.empty()) {
        idx = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        idx = uint32_t(slots_.size());
        slots_.push_back({});
        if (g_current == this) PublishRegistry();
    }
    o->slot_ = idx;
    o->serial_ = g_nextSerial++;
    slots_[idx] = {o, o->serial_};
}

void Engine::UnregisterObject(Object* o) {
    if (o->slot_ < slots_.size() && slots_[o->slot_].serial == o->serial_) {
        slots_[o->slot_] = {};
        freeSlots_.push_back(o->slot_);
    }
}

void Engine::AdoptObject(std::unique_ptr<GameObject> go) {
    objects_.push_back(go.get());
    owned_.push_back(std::move(go));
}

void Engine::AddToFrameList(FrameList list, Component* c) {
    c->listIndex_[list] = int(frameLists_[list].size());
    frameLists_[list].push_back(c);
    // Awake once its OnEnable has run (NoteEnabled): one added to an inactive object is passed unread.
    if (list != kToStart) frameAwake_[list].push_back(c->enabledCalled_ ? 1 : 0);
}

void Engine::SetAwake(Component* c, uint8_t awake) {
    for (int list = kFixedList; list < kFrameListCount; ++list)
        if (const int i = c->listIndex_[list]; i >= 0 && size_t(i) < frameLists_[list].size() && frameLists_[list][size_t(i)] == c)
            frameAwake_[list][size_t(i)] = awake;
}

void Engine::NoteDisabled(Component* c) { SetAwake(c, 0); }

void Engine::RemoveFromFrameList(FrameList list, Component* c) {
    std::vector<Component*>& v = frameLists_[list];
    const int i = c->listIndex_[list];
    if (i >= 0 && size_t(i) < v.size() && v[size_t(i)] == c) {
        v[size_t(i)] = nullptr;
        frameListsDirty_ |= uint8_t(1u << list);
    }
    c->listIndex_[list] = -1;
}

void Engine::AddBehaviour(Component* c) {
    c->phases_ = c->FramePhases();
    AddToFrameList(kToStart, c);
    if (c->TakesPart(kFixedUpdatePhase)) AddToFrameList(kFixedList, c);
    if (c->TakesPart(kUpdatePhase)) AddToFrameList(kUpdateList, c);
    if (c->TakesPart(kLateUpdatePhase)) AddToFrameList(kLateList, c);
}

void Engine::RemoveBehaviour(Component* c) {
    for (int list = 0; list < kFrameListCount; ++list) RemoveFromFrameList(FrameList(list), c);
}

void Engine::CompactFrameLists() {
    for (int list = 0; list < kFrameListCount; ++list) {
        if (!(frameListsDirty_ & (1u << list))) continue;
        std::vector<Component*>& v = frameLists_[list];
        std::vector<uint8_t>& awake = frameAwake_[list];
        const bool phase = list != kToStart;
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            Component* c = v[r];
            if (!c) continue;
            c->listIndex_[list] = int(w);
            if (phase) awake[w] = awake[r];
            v[w++] = c;
        }
        v.resize(w);
        if (phase) awake.resize(w);
    }
    frameListsDirty_ = 0;
}

template <class Hook>
void Engine::RunPhase(FrameList list, const char* where, Hook hook) {
    // Index loop: a hook may add components, which grows the list.
    const size_t n = frameLists_[list].size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameLists_[list][i];
        // enabledCalled_ is what isActiveAndEnabled() says once the hooks of a change have run (and no
        // hook runs between those and this walk), read from the component alone: the walk need not
        // touch each object too.
        if (!c || !frameAwake_[list][i] || !c->started_ || c->IsDestroying() || !c->enabledCalled_) continue;
        Guard(where, [&] { hook(c); });
    }
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : objects_)
        if (go && !go->freeing_ && !go->transform()->parent()) out.push_back(go);
    return out;
}

// --- layers ---------------------------------------------------------------------------------------------

int Engine::NameToLayer(const std::string& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

const std::string& Engine::LayerToName(int layer) const {
    static const std::string kEmpty;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : kEmpty;
}

void Engine::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) layerNames_[layer] = name;
}

int Engine::GetMask(std::initializer_list<const char*> names) const {
    int mask = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

// --- clock -------------------------------------------------------------------------------------------------

DateTime Engine::Now() const {
    if (nowProvider_) return nowProvider_();
    // Milliseconds too: item ids are made from this clock, and several are made within one second.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t t = ts.tv_sec;
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ts.tv_nsec / 1000000)};
}

void Engine::UseSimulatedNow(const DateTime& start) {
    double base = realtime_;
    // Whole milliseconds: a sum of float frame times lands a hair under the decimal value, which must
    // not show as the second before.
    nowProvider_ = [this, start, base] { return start.AddSeconds(std::round((realtime_ - base) * 1000.0) / 1000.0); };
}

// --- the frame -----------------------------------------------------------------------------------------------

void Engine::NoteEnabled(Component* c) {
    SetAwake(c, 1);
    if (c->started_ || c->IsDestroying() || c->listIndex_[kToStart] >= 0) return;
    std::vector<Component*>& v = frameLists_[kToStart];
    if (!v.empty() && v.back() && v.back()->Serial() > c->Serial()) toStartUnordered_ = true;
    AddToFrameList(kToStart, c);
}

void Engine::RunStarts() {
    std::vector<Component*>& toStart = frameLists_[kToStart];
    if (toStartUnordered_) {
        // Starts run in creation order, however late a component was enabled.
        std::erase(toStart, nullptr);
        std::stable_sort(toStart.begin(), toStart.end(),
                         [](const Component* a, const Component* b) { return a->Serial() < b->Serial(); });
        for (size_t i = 0; i < toStart.size(); ++i) toStart[i]->listIndex_[kToStart] = int(i);
        toStartUnordered_ = false;
    }
    const size_t n = toStart.size();  // components made by a Start wait for the next walk
    for (size_t i = 0; i < n; ++i) {
        Component* c = toStart[i];
        if (!c || c->started_ || c->IsDestroying()) continue;
        if (!c->isActiveAndEnabled()) {
            RemoveFromFrameList(kToStart, c);  // back through NoteEnabled when it is enabled
            continue;
        }
        c->started_ = true;
        RemoveFromFrameList(kToStart, c);
        Guard("Start", [c] { c->Start(); });
    }
}

void Engine::Frame(float dt) {
    if (dt < 0) dt = 0;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    const float scaled = dt * timeScale_;
    realtime_ += dt;
    time_ += scaled;
    deltaTime_ = scaled;  // what input and Start see; fixed steps set their own below

    // Index loops over the systems: a phase may run game callbacks (catalogue completions, scene
    // factories) that create another system on first use, which grows the list.
    for (size_t i = 0; i < systems_.size(); ++i) Guard("BeginFrame", [&] { systems_[i]->BeginFrame(); });
    RunStarts();

    fixedAccumulator_ += scaled;
    int steps = 0;
    // A small tolerance keeps 1/50 s frames from losing a step to rounding.
    while (fixedAccumulator_ >= kFixedDeltaTime - 1e-6f && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedDeltaTime;
        fixedTime_ += kFixedDeltaTime;
        ++steps;
        inFixedStep_ = true;
        deltaTime_ = kFixedDeltaTime;
        RunPhase(kFixedList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) Guard("AfterFixedStep", [&] { systems_[i]->AfterFixedStep(); });
        inFixedStep_ = false;
    }
    // Don't spiral after a long stall: drop the backlog, but keep the fraction of a step a frame just
    // over the cap leaves.
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ >= kFixedDeltaTime - 1e-6f) fixedAccumulator_ = 0;
    deltaTime_ = scaled;

    for (size_t i = 0; i < systems_.size(); ++i) Guard("BeforeUpdate", [&] { systems_[i]->BeforeUpdate(); });
    RunStarts();
    RunPhase(kUpdateList, "Update", [](Component* c) { c->Update(); });
    routines_->ResumeDue();
    for (size_t i = 0; i < systems_.size(); ++i) Guard("AfterRoutines", [&] { systems_[i]->AfterRoutines(); });
    RunPhase(kLateList, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) Guard("Draw", [&] { systems_[i]->Draw(); });
    FlushDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) Guard("EndFrame", [&] { systems_[i]->EndFrame(); });
}

void Engine::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::RunFor(float seconds, float dt) {
    double end = realtime_ + double(seconds) - kTimeTolerance;
    while (realtime_ < end) Frame(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    double end = realtime_ + double(maxSeconds);
    while (!pred()) {
        if (realtime_ >= end) return false;
        Frame(dt);
    }
    return true;
}

// --- destruction ----------------------------------------------------------------------------------------------

void Engine::QueueDestroy(Object* o, double atTime) {
    if (!o || Resolve(o->SlotIndex(), o->Serial()) != o) return;
    if (atTime <= time_) o->destroying_ = true;
    // One entry per object: a second call can only bring its time forward.
    const uint32_t at = o->pendingDestroy_;
    if (at < pendingDestroys_.size() && pendingDestroys_[at].obj == o && pendingDestroys_[at].serial == o->Serial()) {
        pendingDestroys_[at].at = std::min(pendingDestroys_[at].at, atTime);
        return;
    }
    o->pendingDestroy_ = uint32_t(pendingDestroys_.size());
    pendingDestroys_.push_back({o, o->SlotIndex(), o->Serial(), atTime});
}

// Entries that are done (null) or whose object went some other way leave the list; the rest keep
// their order and learn their new places.
void Engine::CompactPendingDestroys() {
    size_t w = 0;
    for (size_t r = 0; r < pendingDestroys_.size(); ++r) {
        const PendingDestroy& p = pendingDestroys_[r];
        if (!p.obj || Resolve(p.slot, p.serial) != p.obj) continue;
        p.obj->pendingDestroy_ = uint32_t(w);
        pendingDestroys_[w++] = p;
    }
    pendingDestroys_.resize(w);
}

void Engine::FlushDestroys() {
    if (!pendingDestroys_.empty()) {
        const FreeBatch batch(*this);
        // Destroy() called from OnDestroy lands at the end of the same list, and this walk reaches it.
        // A due entry is emptied where it stands; the list closes up once, at the end.
        bool took = false;
        for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
            const PendingDestroy p = pendingDestroys_[i];
            if (!p.obj || p.at > time_ + kTimeTolerance) continue;
            pendingDestroys_[i].obj = nullptr;
            took = true;
            // An entry's object may be gone already (with its parent, or destroyed at once).
            if (Resolve(p.slot, p.serial) == p.obj) DestroyNow(p.obj);
        }
        if (took) CompactPendingDestroys();
    }
    if (frameListsDirty_) CompactFrameLists();
}

// --- destroying now: a component, or a whole tree in named steps, each one pass over the tree ---------

void Engine::DestroyNow(Object* o) {
    if (!o || Resolve(o->SlotIndex(), o->Serial()) != o) return;
    // Already going down (a hook of its own teardown asked again): it is freed when that is done.
    if (o->tearingDown_) return;
    if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    else DestroyTreeNow(static_cast<GameObject*>(o));
}

void Engine::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    GameObject* go = c->gameObject();
    if (go->tearingDown_) return;
    c->destroying_ = true;
    c->tearingDown_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
    ForgetComponent(c);
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void Engine::DestroyTreeNow(GameObject* root) {
    std::vector<GameObject*> tree = CollectTree(root);
    MarkTearingDown(tree);
    DisableTree(tree);
    RunOnDestroyChildrenFirst(tree);
    std::vector<GameObject*> strays = CutLinksAcrossTheEdge(tree);
    ForgetTree(tree);
    FreeTree(tree);
    ActivateStrays(strays);
}

// Parents before their children (pre-order, children in order), iteratively: a deep chain must not
// exhaust the stack.
std::vector<GameObject*> Engine::CollectTree(GameObject* root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> pending{root};
    while (!pending.empty()) {
        GameObject* go = pending.back();
        pending.pop_back();
        tree.push_back(go);
        const auto& kids = go->transform()->children();
        for (size_t i = kids.size(); i-- > 0;) pending.push_back(kids[i]->gameObject());
    }
    return tree;
}

void Engine::MarkTearingDown(const std::vector<GameObject*>& tree) {
    for (GameObject* go : tree) {
        go->destroying_ = true;
        go->tearingDown_ = true;
    }
}

void Engine::DisableTree(const std::vector<GameObject*>& tree) {
    for (GameObject* go : tree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->destroying_ = true;  // a component added by a hook of this teardown goes too
            c->tearingDown_ = true;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard("OnDisable", [c] { c->OnDisable(); });
            }
        }
}

// Children before their parents, as the lifecycle contract says.
void Engine::RunOnDestroyChildrenFirst(const std::vector<GameObject*>& tree) {
    for (size_t t = tree.size(); t-- > 0;) {
        GameObject* go = tree[t];
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->destroying_ = true;
            c->tearingDown_ = true;
            if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
        }
    }
}

// The hooks may have moved a child of the tree out of it (it still goes, as it was part of the tree) or
// put a new object under it (that one stays, as a root): cut every link that crosses the tree's edge,
// so nothing outside keeps a pointer to what is freed. Returns the new roots.
std::vector<GameObject*> Engine::CutLinksAcrossTheEdge(const std::vector<GameObject*>& tree) {
    std::vector<GameObject*> strays;
    for (GameObject* go : tree) {
        Transform* t = go->transform();
        if (t->parent_ && !t->parent_->gameObject()->tearingDown_) t->DetachFromParent();
        for (Transform* k : t->children_)
            if (!k->gameObject()->tearingDown_) {
                k->parent_ = nullptr;
                k->MarkDirty();
                strays.push_back(k->gameObject());
            }
    }
    for (GameObject* go : tree) {
        go->transform()->parent_ = nullptr;
        go->transform()->children_.clear();
    }
    return strays;
}

void Engine::ForgetComponent(Component* c) {
    routines_->StopAll(c);
    for (auto& s : systems_) s->OnObjectDestroyed(c);
    RemoveBehaviour(c);
    UnregisterObject(c);
}

// Routines, systems, the frame lists and the registry let go: every handle to the tree reads empty now.
void Engine::ForgetTree(const std::vector<GameObject*>& tree) {
    for (GameObject* go : tree) {
        for (auto& cp : go->components_) ForgetComponent(cp.get());
        for (auto& s : systems_) s->OnObjectDestroyed(go);
        UnregisterObject(go);
    }
}

// Marks the tree for the pass that frees it: at once, or when the batch around this destroy ends, so
// that a scene change of many roots walks the object lists once, not once per root.
void Engine::FreeTree(const std::vector<GameObject*>& tree) {
    for (GameObject* go : tree) go->freeing_ = true;
    toFree_ += tree.size();
    if (freeBatches_ == 0) FreeMarked();
}

// One pass over the object lists, whatever was marked.
void Engine::FreeMarked() {
    if (toFree_ == 0) return;
    std::vector<std::unique_ptr<GameObject>> dying;
    dying.reserve(toFree_);
    toFree_ = 0;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (objects_[r]->freeing_) {
            dying.push_back(std::move(owned_[r]));
            continue;
        }
        objects_[w] = objects_[r];
        if (w != r) owned_[w] = std::move(owned_[r]);
        ++w;
    }
    objects_.resize(w);
    owned_.resize(w);
    dying.clear();  // the objects go only once the lists no longer show them
}

Engine::FreeBatch::FreeBatch(Engine& e) : engine_(e) { ++engine_.freeBatches_; }

Engine::FreeBatch::~FreeBatch() {
    if (--engine_.freeBatches_ == 0) engine_.FreeMarked();
}

// Last, as it may run hooks: a new root is active unless it says otherwise.
void Engine::ActivateStrays(const std::vector<GameObject*>& strays) {
    if (strays.empty()) return;
    std::vector<Ref<GameObject>> alive(strays.begin(), strays.end());
    for (auto& r : alive)
        if (GameObject* k = r.Get()) k->UpdateActiveInHierarchy(true);
}

void Engine::DestroyEachAlive(const std::vector<GameObject*>& list) {
    const FreeBatch batch(*this);
    struct Entry {
        GameObject* go;
        uint32_t slot;
        uint64_t serial;
    };
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (GameObject* go : list) entries.push_back({go, go->SlotIndex(), go->Serial()});
    for (const Entry& e : entries)
        if (Resolve(e.slot, e.serial) == e.go) DestroyNow(e.go);
}

void Engine::ClearScene() {
    std::vector<GameObject*> doomed;
    for (GameObject* go : RootObjects())
        if (!go->survivesSceneLoad()) doomed.push_back(go);
    DestroyEachAlive(doomed);
    CompactPendingDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) Guard("OnSceneLoaded", [&] { systems_[i]->OnSceneLoaded(); });
}

void Engine::Quit() {
    std::vector<Component*> all;
    for (GameObject* go : objects_)
        for (auto& c : go->components_) all.push_back(c.get());
    for (Component* c : all)
        if (Resolve(c->SlotIndex(), c->Serial()) == c) Guard("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    quitRequested_ = true;
}

}  // namespace corvane::platform

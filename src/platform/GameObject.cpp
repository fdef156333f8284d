/*
 * Builds scene objects, attaches components to them, switches them on and off, finds them and
 * copies them. Register hands a new object to the current engine, which owns it from then on,
 * while the object owns its components. Awake, OnEnable and OnDisable run synchronously inside
 * AttachComponent and UpdateActiveInHierarchy, so both read their state again after a hook
 * returns. The awoken_ and enabledCalled_ flags, shared by these two, keep Awake to one call and
 * pair OnEnable with OnDisable. Destruction is passed to the engine, at a due time or at once.
 */
#include "platform/GameObject.h"

#include <sstream>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

namespace corvane::platform {

Object::Object() = default;
Object::~Object() = default;

// The raw pointer is taken before the move, and the transform goes in first, so components_[0] is
// the Transform for as long as the object lives.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> t) : name_(std::move(name)) {
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Register(std::unique_ptr<GameObject> go) {
    Engine& e = Engine::Get();
    GameObject* raw = go.get();
    e.RegisterObject(raw);
    e.RegisterObject(raw->transform_);
    // Marked as awoken without a call, so a later activation does not run Awake on the transform.
    raw->transform_->awoken_ = true;
    e.AdoptObject(std::move(go));
    return raw;
}

// On an active object the hooks have run by the time this returns. On an inactive one nothing runs
// here: the first activation finds awoken_ still false and calls Awake then.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Engine& e = Engine::Get();
    Component* raw = c.get();
    raw->gameObject_ = this;
    e.RegisterObject(raw);
    components_.push_back(std::move(c));
    e.AddBehaviour(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        Engine::Guard("Awake", [raw] { raw->Awake(); });
        // Awake may have disabled or destroyed it, or deactivated the object.
        if (raw->enabled_ && !raw->IsDestroying() && activeInHierarchy_ && !raw->enabledCalled_) {
            // Set before the hook runs: if OnEnable deactivates the object, the nested walk sees
            // the flag and calls the matching OnDisable.
            raw->enabledCalled_ = true;
            e.NoteEnabled(raw);
            Engine::Guard("OnEnable", [raw] { raw->OnEnable(); });
        }
    }
}

void GameObject::SetLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    Engine::Get().NoteLayerChanged();
}

void GameObject::SetActive(bool a) {
    if (activeSelf_ == a) return;
    activeSelf_ = a;
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

// An unchanged result ends the walk for the whole subtree. For example, a child with activeSelf_
// false under a parent being activated gives true && false = false, which it already was, so
// nothing below it is visited.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::Get();
    // Hooks may add components; index loops see the list as it grows.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != now) return;  // a hook flipped it back, and that call did the rest
        Component* c = components_[i].get();
        if (now) {
            if (c->IsDestroying()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                Engine::Guard("Awake", [c] { c->Awake(); });
            }
            // activeInHierarchy_ is read again because the Awake just above may have deactivated
            // the object.
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                c->enabledCalled_ = true;
                Engine::Get().NoteEnabled(c);
                Engine::Guard("OnEnable", [c] { c->OnEnable(); });
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                e.NoteDisabled(c);
                Engine::Guard("OnDisable", [c] { c->OnDisable(); });
            }
            // Runs even when OnDisable was not due, so a disabled component's routines stop as
            // well.
            e.routines().StopAll(c);
        }
    }
    if (activeInHierarchy_ != now) return;  // a hook flipped it again and already propagated
    // Index loop, no copy: activation is on the spawn path and must not allocate. A hook that
    // re-parents children while we walk can at worst make us skip one, which its own SetParent covers.
    const auto& kids = transform_->children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

// Walks a copy of the child list, so fn may re-parent children, but it must not free one still to
// be visited.
void GameObject::ForEachSelfAndDescendant(const std::function<void(GameObject*)>& fn) {
    fn(this);
    std::vector<Transform*> kids = transform_->children();
    for (Transform* k : kids) k->gameObject()->ForEachSelfAndDescendant(fn);
}

void GameObject::Destroy(Object* o) {
    if (!o) return;
    Engine& e = Engine::Get();
    e.QueueDestroy(o, e.time());
}

void GameObject::Destroy(Object* o, float delay) {
    if (!o) return;
    Engine& e = Engine::Get();
    // The delay counts in scaled game time: a delay of 1.5 asked for at time 12 falls due at 13.5.
    e.QueueDestroy(o, e.time() + double(delay));
}

void GameObject::DestroyImmediate(Object* o) {
    if (o) Engine::Get().DestroyNow(o);
}

void GameObject::KeepAcrossScenes(GameObject* go) {
    if (!go) return;
    // Only roots survive on their own; a child goes with its root, so the root is marked.
    Transform* t = go->transform();
    while (t->parent()) t = t->parent();
    t->gameObject()->dontDestroyOnLoad_ = true;
}

// A name containing a slash is treated as a path. "/a/b/c" becomes "a/b/c", the root must be
// called "a", and "b/c" is looked up below it; if that fails, the next root of the same name is
// tried.
GameObject* GameObject::Find(const std::string& name) {
    Engine& e = Engine::Get();
    if (name.find('/') != std::string::npos) {
        std::string path = name[0] == '/' ? name.substr(1) : name;
        auto slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (GameObject* go : e.RootObjects()) {
            if (go->name() != head || !go->activeInHierarchy() || go->IsDestroying()) continue;
            if (slash == std::string::npos) return go;  // "/name": a root
            Transform* t = go->transform()->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy() && !t->gameObject()->IsDestroyingInHierarchy())
                return t->gameObject();
        }
        return nullptr;
    }
    // Creation order decides between objects of the same name: the oldest match wins.
    for (GameObject* go : e.AllObjects())
        if (go->name() == name && go->activeInHierarchy() && !go->IsDestroyingInHierarchy()) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* go : Engine::Get().AllObjects())
        if (go->tag() == tag && go->activeInHierarchy() && !go->IsDestroyingInHierarchy()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::Get().AllObjects())
        if (go->tag() == tag && go->activeInHierarchy() && !go->IsDestroyingInHierarchy()) out.push_back(go);
    return out;
}

bool GameObject::IsDestroyingInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->IsDestroying()) return true;
    return false;
}

// Copies names, layers, tags, local transforms and active flags down the tree, but no components.
static GameObject* CopyBare(GameObject* src) {
    GameObject* go = GameObject::Create(src->name());
    go->SetLayer(src->layer());
    go->SetTag(src->tag());
    Transform* t = go->transform();
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    for (Transform* c : src->transform()->children()) CopyBare(c->gameObject())->transform()->SetParent(t, false);
    go->SetActive(src->activeSelf());
    return go;
}

GameObject* GameObject::Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    GameObject* go = nullptr;
    if (original->sourceFactory_) {
        go = (*original->sourceFactory_)();
        if (!go) return nullptr;
        // The copy shares the factory, so it can itself be instantiated the same way.
        go->SetSourceFactory(original->sourceFactory_);
        go->transform()->SetLocalPosition(original->transform()->localPosition());
        go->transform()->SetLocalRotation(original->transform()->localRotation());
        go->transform()->SetLocalScale(original->transform()->localScale());
    } else {
        go = CopyBare(original);
    }
    go->SetName(original->name() + "(Clone)");
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

}  // namespace corvane::platform

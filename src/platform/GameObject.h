// A scene object: a name, a layer, a tag, an active flag, a transform and owned components.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace corvane::platform {

class Component;
class Transform;
struct PoolMember;

class GameObject : public Object {
public:
    // Creates an object in the current engine's scene, at the origin, with a plain Transform
    // (or a subclass such as RectTransform).
    template <class TTransform = Transform>
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void SetLayer(int l);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool a);

    Transform* transform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(DeclaresItsFramePhases<T>,
                      "this component overrides FixedUpdate, Update or LateUpdate but declares no FramePhases() "
                      "beside it: say which phases it takes part in");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto p = ComponentCast<T>(c.get()); p && !c->IsDestroying()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = ComponentCast<T>(c.get()); p && !c->IsDestroying()) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame; children go with their parent.
    static void Destroy(Object* o);
    static void Destroy(Object* o, float delay);
    // At once. Meant for code outside the object's own hooks (loaders, tests, teardown). From a hook:
    // touch nothing of the object afterwards, and never from OnEnable/OnDisable of the object being
    // (de)activated; asked again from the object's own OnDisable/OnDestroy, it does nothing (it is
    // already going).
    static void DestroyImmediate(Object* o);
    // Keeps the (root) object alive across scene loads.
    static void KeepAcrossScenes(GameObject* go);
    bool survivesSceneLoad() const { return dontDestroyOnLoad_; }
    // True when this object or one of its ancestors is to be destroyed at the end of this frame: such
    // an object is out of every Find.
    bool IsDestroyingInHierarchy() const;

    // Find, FindWithTag and FindObject(s)OfType see only objects active in the hierarchy (unless asked
    // for inactive ones too) and never one that is being destroyed.
    static GameObject* Find(const std::string& name);  // "a/b" (or "/a/b") looks up a path from a root
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindComponent(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindComponents(bool includeInactive = false);

    // Objects built by a model factory (see the asset catalogue) remember it, so that
    // Instantiate can build a fresh copy: it runs the factory again and copies the root's transform
    // values. An object with no factory is copied as a bare tree of named, transformed objects.
    using Factory = std::function<GameObject*()>;
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    const std::shared_ptr<const Factory>& sourceFactory() const { return sourceFactory_; }
    void SetSourceFactory(std::shared_ptr<const Factory> f) { sourceFactory_ = std::move(f); }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class Pool;
    friend class SubPool;
    GameObject(std::string name, std::unique_ptr<Transform> t);
    static GameObject* Register(std::unique_ptr<GameObject> go);
    void AttachComponent(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void ForEachSelfAndDescendant(const std::function<void(GameObject*)>& fn);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    Transform* transform_ = nullptr;  // owned as components_[0]
    std::shared_ptr<const Factory> sourceFactory_;
    std::vector<std::unique_ptr<Component>> components_;
    // Its record in the pool that made it, or null: a despawn's question "is this mine, and is it
    // out?" is then one read, not a search of the pool's records.
    PoolMember* poolMember_ = nullptr;
};

}  // namespace corvane::platform

#include "platform/Engine.h"

namespace corvane::platform {

template <class TTransform>
GameObject* GameObject::Create(std::string name) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return Register(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<TTransform>())));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (Transform* c : transform_->children())
        if (auto p = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* c : transform_->children()) {
        auto sub = c->gameObject()->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto p = t->gameObject()->template GetComponent<T>()) return p;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->template GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::FindComponent(bool includeInactive) {
    for (GameObject* go : Engine::Get().AllObjects()) {
        if ((!includeInactive && !go->activeInHierarchy()) || go->IsDestroyingInHierarchy()) continue;
        if (auto p = go->GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindComponents(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : Engine::Get().AllObjects()) {
        if ((!includeInactive && !go->activeInHierarchy()) || go->IsDestroyingInHierarchy()) continue;
        auto v = go->GetComponents<T>();
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

}  // namespace corvane::platform

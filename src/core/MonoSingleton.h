// Base of scene-object singletons: found in the scene or created on first use, with Initialize and
// DeInitialize hooks.
//
//   class StationManager : public MonoSingleton<StationManager> { ... };
//   StationManager::Instance()->Win();
//
// Hooks (a subclass overriding one calls the base version first):
//   Awake (creation)   if no live instance is stored, store this one and call Initialize(); a second
//                      copy is neither stored nor destroyed.
//   OnDestroy          DeInitialize(); the stored reference is not cleared, but it is a Ref, so it
//                      reads empty once the object is gone (and once the engine that made it is gone).
//   OnApplicationQuit  clear the stored reference.
// Instance(): the stored instance if it is alive; else the first active T in the scene; else a new
// object "Singleton of <type name>" with a T on it. Initialize() is then called on it, so an instance
// made here has Initialize() run twice (once from Awake, once from Instance): keep Initialize repeatable.
#pragma once
#include "core/TypeName.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace corvane {

template <class T>
class MonoSingleton : public platform::Component {
public:
    static T* Instance() {
        if (m_Instance) return m_Instance.Get();
        m_Instance = platform::GameObject::FindComponent<T>();
        if (!m_Instance) {
            platform::GameObject* go = platform::GameObject::Create("Singleton of " + TypeName<T>());
            m_Instance = go->AddComponent<T>();
        }
        T* instance = m_Instance.Get();
        instance->Initialize();
        return instance;
    }

    // The stored instance if alive, without locating or creating one.
    static T* Existing() { return m_Instance.Get(); }

    void Awake() override {
        if (m_Instance) return;
        m_Instance = static_cast<T*>(this);
        Initialize();
    }
    void OnDestroy() override { DeInitialize(); }
    virtual void Initialize() {}
    virtual void DeInitialize() {}
    void OnApplicationQuit() override { m_Instance.Reset(); }

protected:
    inline static platform::Ref<T> m_Instance;
};

}  // namespace corvane

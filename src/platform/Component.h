// Base of all scene components, and the order in which the engine calls their hooks.
//
// Lifecycle (every hook is optional; an exception thrown by a hook is logged and the frame goes on):
//   Awake        once, when the component first exists on an object that is active in the hierarchy
//                (right inside AddComponent, or later when the object is first activated).
//   OnEnable     each time it becomes active-and-enabled (after Awake the first time).
//   Start        once, before its first FixedUpdate/Update, at the start of the next update phase.
//   FixedUpdate  every fixed step (0.02 s), before trigger contacts of that step.
//   OnTriggerEnter(other)  after a fixed step, once per pair of colliders that began to overlap.
//   Update       every frame; then routines resume; then tweens run; then LateUpdate.
//   OnDisable    each time it stops being active-and-enabled (deactivated, disabled or destroyed).
//   OnDestroy    once, at the end of the frame in which Destroy() was called (children first).
//   OnApplicationQuit  when the application quits, before anything is destroyed.
// GetComponent<T> is defined in GameObject.h; include that to use it.
// Deactivating an object stops every routine started on its components; disabling one component does not.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Object.h"

namespace corvane::platform {

class GameObject;
class Transform;
class Collider;
class RunningRoutine;
class Routine;
using RoutineRef = std::shared_ptr<RunningRoutine>;

// Bits of Component::FramePhases().
enum FramePhase : uint8_t {
    kNoFramePhase = 0,
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllFramePhases = 7,
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;

    // Routines (see Routine.h). The routine runs synchronously up to its first wait.
    RoutineRef StartRoutine(Routine r);
    void StopRoutine(const RoutineRef& c);
    void StopAllRoutines();
    // Calls fn after `delay` seconds of game time, as a routine of this component.
    RoutineRef CallAfter(std::function<void()> fn, float delay);
    RoutineRef CallEvery(std::function<void()> fn, float delay, float interval);

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // The per-frame phases this class takes part in, stated once (a mask of FramePhase bits). The
    // engine reads it when the component is added and calls no other per-frame hook. The default is
    // none: a class that overrides FixedUpdate, Update or LateUpdate says which, for example
    // `return kUpdatePhase;`, and AddComponent refuses to compile one that does not (see
    // DeclaresItsFramePhases below). A hook that serves only the picture may take no phase while the
    // engine presents no frames (Engine::presentsFrames(), set before a run builds its scenes): it
    // returns ForTheEye(its phases).
    virtual uint8_t FramePhases() const { return kNoFramePhase; }
    bool TakesPart(uint8_t phase) const { return (phases_ & phase) != 0; }
    static uint8_t ForTheEye(uint8_t phases);  // phases while frames are presented, else none

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    GameObject* gameObject_ = nullptr;
    // Its routines not yet ended, in start order: stopping them costs what it has, not what the engine runs.
    std::vector<RunningRoutine*> routines_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    int listIndex_[4] = {-1, -1, -1, -1};  // position in the engine's frame lists (see Engine::FrameList)
    uint8_t phases_ = kNoFramePhase;  // FramePhases(), read once when added
};

// The component as a T, or null. A class nobody derives from (final) is told by its exact type, a
// pointer compare (every program is one image, so each class has one type record), without the walk
// of the class tree and the name compares a cast does for every component it passes over.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_final_v<T>) return c && &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

namespace detail {
template <class M>
struct MemberClass;
template <class C, class F>
struct MemberClass<F C::*> {
    using type = C;
};
// The class that declares the hook T gets: Component when nobody overrides it.
template <auto hook>
using DeclaringClass = typename MemberClass<decltype(hook)>::type;
// A hook declared by H is covered when H is the base itself or FramePhases is declared by H or a class
// derived from H (the declaration that T sees is at least as specific as the hook's).
template <class H, class P>
inline constexpr bool kPhaseCovers = std::is_same_v<H, Component> || std::is_base_of_v<H, P>;
}  // namespace detail

// True when every frame hook T overrides comes with a FramePhases() declared as low in T's class chain
// as the hook: a component with an Update and no phase would otherwise never be called.
template <class T>
inline constexpr bool DeclaresItsFramePhases =
    detail::kPhaseCovers<detail::DeclaringClass<&T::FixedUpdate>, detail::DeclaringClass<&T::FramePhases>> &&
    detail::kPhaseCovers<detail::DeclaringClass<&T::Update>, detail::DeclaringClass<&T::FramePhases>> &&
    detail::kPhaseCovers<detail::DeclaringClass<&T::LateUpdate>, detail::DeclaringClass<&T::FramePhases>>;

}  // namespace corvane::platform


// Bus listeners: a callable bound to a target object and a method, equal when both are the same.
//
//   EventDispatcher::Instance().AddEventListener(EventDefine::EVENT_BOSS_KILL,
//                                                EventHandlerFunction(this, &StationManager::AddKilledBossNum));
//   ... later, a fresh handler for the same pair removes it:
//   EventDispatcher::Instance().RemoveEventListener(EventDefine::EVENT_BOSS_KILL,
//                                                   EventHandlerFunction(this, &StationManager::AddKilledBossNum));
//
// The target is not owned: a listener removes its pairs before it goes (start/destroy or enable/disable).
// A target that is an engine object (a component) is also watched through a Ref, so a handler whose
// object has already been freed is skipped rather than called on freed memory.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Boxed.h"
#include "core/EventArgs.h"
#include "platform/Object.h"

namespace corvane {

template <class... Args>
class BoundHandler {
public:
    BoundHandler() = default;

    // The target is taken as the method's own class, so `this` of a subclass and the base's method
    // make the same pair wherever they are built.
    template <class T, class C>
        requires std::is_convertible_v<T*, C*>
    BoundHandler(T* object, void (C::*method)(Args...)) : methodType_(&typeid(method)) {
        C* target = object;
        target_ = static_cast<const void*>(target);
        Watch(target);
        StoreMethod(method);
        fn_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    }
    template <class T, class C>
        requires std::is_convertible_v<const T*, const C*>
    BoundHandler(const T* object, void (C::*method)(Args...) const) : methodType_(&typeid(method)) {
        const C* target = object;
        target_ = static_cast<const void*>(target);
        Watch(target);
        StoreMethod(method);
        fn_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    }
    // A callable with no member function behind it (a lambda): `key` is its identity, so the same
    // key removes it again.
    BoundHandler(const void* key, std::function<void(Args...)> fn) : target_(key), fn_(std::move(fn)) {}

    void operator()(Args... a) const { fn_(std::forward<Args>(a)...); }
    explicit operator bool() const { return bool(fn_); }
    // False once an engine-object target has been freed.
    bool Alive() const { return !watched_ || bool(owner_); }
    const void* target() const { return target_; }

    friend bool operator==(const BoundHandler& a, const BoundHandler& b) {
        if (a.target_ != b.target_) return false;
        if (!a.methodType_ || !b.methodType_) return a.methodType_ == b.methodType_;
        return *a.methodType_ == *b.methodType_ && a.method_ == b.method_;
    }

private:
    template <class C>
    void Watch(const C* target) {
        if constexpr (std::is_base_of_v<platform::Object, C>) {
            // An object still in its constructor has no registry slot yet, so a handle to it would read
            // empty for ever and the listener would never run: such a target is called unwatched.
            const platform::Object* object = target;
            if (object->Serial() == 0) return;
            owner_.Reset(const_cast<C*>(target));
            watched_ = true;
        }
    }
    template <class M>
    void StoreMethod(M m) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer larger than expected");
        std::memcpy(method_.data(), &m, sizeof(M));
    }

    const void* target_ = nullptr;
    const std::type_info* methodType_ = nullptr;  // null for a keyed callable
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::function<void(Args...)> fn_;
    platform::Ref<platform::Object> owner_;
    bool watched_ = false;
};

// Takes nothing.
using EventHandlerFunction = BoundHandler<>;
// Takes the dispatch's record; a handler may change it, the next data handler sees it reset.
using DataEventHandlerFunction = BoundHandler<Corvane::EventArgs&>;
// Takes an array of objects (a fresh one-element array per handler, holding the dispatched data).
using DatasEventHandlerFunction = BoundHandler<const std::vector<Boxed>&>;

}  // namespace corvane

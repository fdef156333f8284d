// Identity of every engine object, and Ref<T>: a weak handle that reads empty once its target is gone.
#pragma once
#include <cassert>
#include <cstdint>
#include <string>

namespace corvane::platform {

class Engine;

// Base of GameObject and Component. Each live object holds a slot in the engine's registry;
// destroying it frees the slot, so every Ref to it reads empty from then on, even if the slot is reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot_; }
    uint64_t Serial() const { return serial_; }
    // True from the moment Destroy() is called until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

private:
    friend class Engine;
    friend class GameObject;
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
    bool destroying_ = false;
    bool tearingDown_ = false;  // its OnDisable/OnDestroy are running; it is freed when they are done
    bool freeing_ = false;      // marks a torn-down object for the one pass that frees a tree
    uint32_t pendingDestroy_ = ~0u;  // its entry in the engine's delayed-destroy list, if it has one
};

// One entry of the engine's object registry.
struct ObjectSlot {
    Object* obj = nullptr;
    uint64_t serial = 0;
};

// The running engine's registry as handles read it (every Ref read asks, so it is inline). The engine
// keeps it current; with no engine it is empty.
class ObjectRegistry {
public:
    static Object* Resolve(uint32_t slot, uint64_t serial) {
        if (slot >= count_) return nullptr;
        const ObjectSlot& s = slots_[slot];
        return s.serial == serial ? s.obj : nullptr;
    }

private:
    friend class Engine;
    static inline const ObjectSlot* slots_ = nullptr;
    static inline uint32_t count_ = 0;
};

// Null once the object was destroyed or the engine that made it is gone.
inline Object* ResolveObject(uint32_t slot, uint64_t serial) { return ObjectRegistry::Resolve(slot, serial); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* o = p;
            slot_ = o->SlotIndex();
            serial_ = o->Serial();
        } else {
            slot_ = 0;
            serial_ = 0;
        }
    }
    T* Get() const {
        if (!ptr_) return nullptr;
        return ResolveObject(slot_, serial_) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Only on a handle that tests non-empty: its target may have been destroyed since it was taken.
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref: the target was destroyed or never set; test the handle (if (ref)) before using it");
        return p;
    }
    T& operator*() const {
        T* p = Get();
        assert(p && "Ref: the target was destroyed or never set; test the handle (if (ref)) before using it");
        return *p;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace corvane::platform
